#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "imaging/RasterBitmap.h"
#include "platform/Registry.h"
#include "rotation/SessionMonitorLayout.h"

namespace lumora {

// One picture entry as Enable reads it: path i and row i's letter-column text.
struct ScheduleSource {
    std::string path;
    std::string letterText;
};

// What switching the rotation on and off works with, all owned by the main window.
struct ActivationContext {
    Registry& registry;
    std::string windowsDirectory;
    std::filesystem::path startDirectory;  // the applier is registered as <start>/lumo4
    PictureSize targetResolution;
    // The monitors a «Лучший вид» first picture is also composed for, as the applier's steps do.
    MonitorSource monitors = SessionMonitorLayout;
    // Minutes between changes while a session lasts (the options' «Смена обоев»); 0: at logon.
    std::int32_t intervalMinutes = 0;
    // Every monitor a picture of its own from the next change on (the options' «Своя картинка
    // на каждом мониторе»).
    bool perMonitor = false;
    // The lock screen shows the primary monitor's picture too (the options' «И на экране
    // блокировки»).
    bool lockScreen = false;
};

// A uniformly random order of 0 .. count - 1 (any count), from a generator seeded by the caller.
std::vector<std::size_t> ShuffledOrder(std::size_t count, std::mt19937& random);

// Both hold the prefix's lock (PrefixLock) for their whole run, waiting for a step that runs.
//
// Switches the rotation on: stored resolution, interval, monitors' and lock screen's choices,
// shuffled schedule file, the applier's Run value, the first picture prepared and set as the
// wallpaper (with a picture of its own on each monitor, the first lines, one a monitor, as a step
// gives them out), the state file naming the line after it, the desktop's own slideshow switched
// off and remembered (DesktopSlideshow.h); then the bitmap an earlier state file marked (and any it
// left pending) is deleted. Returns false (doing nothing) for an empty list. All or nothing: at any
// failure everything it wrote is put back as it was and the bitmap it generated is removed, and the
// error names the file or value at fault. The generated bitmap's name is in the state file before
// the bitmap is written, so even an interrupted Enable leaves nothing the next step or Disable
// cannot find. Error, with nothing written, when the Windows directory is not known.
bool EnableRotation(const std::vector<ScheduleSource>& entries, const ActivationContext& context,
                    std::mt19937& random);

// Switches the rotation off: removes the program's key (and "\Software\Brenvik" only when nothing
// else is left in it), the schedule file, the marked and the pending bitmaps, the state file
// (with any temporary files an interrupted write of the two files left) and the Run value, and
// switches back on the desktop's slideshow that Enable switched off. Error,
// with nothing changed, when the Windows directory is not known.
void DisableRotation(const ActivationContext& context);

}  // namespace lumora
