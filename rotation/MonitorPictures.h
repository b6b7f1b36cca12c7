#pragma once

#include <filesystem>
#include <vector>

#include "common/TextLines.h"
#include "platform/DesktopValues.h"
#include "platform/desktop/DesktopBackend.h"
#include "platform/desktop/Monitor.h"
#include "rotation/StateFile.h"

namespace lumora {

// What each of the monitors shows (in their order) while the desktop values name `wallpaper`:
// after a step that gave every monitor a picture of its own, the picture of the monitor's place in
// the picture order (InPictureOrder), the state file's monitor records taken in turn when there are
// more monitors than records; else `wallpaper` on every monitor. Either way the bitmap composed for
// the monitor's size where there is one (PictureForMonitor). Records that name another picture
// than the desktop values (the wallpaper changed since) are passed over. Error StateFileDamaged
// naming the state file when it cannot be read or a record is damaged.
// The state file's monitor records (ReadMonitorPictures); Error StateFileDamaged naming the file
// when one is damaged.
std::vector<MonitorShown> MonitorRecordsOf(const TextLines& stateLines,
                                           const std::filesystem::path& statePath);

std::vector<MonitorPicture> PicturesForMonitors(const std::filesystem::path& statePath,
                                                const std::filesystem::path& wallpaper,
                                                WallpaperPlacement placement,
                                                const std::vector<Monitor>& monitors);

}  // namespace lumora
