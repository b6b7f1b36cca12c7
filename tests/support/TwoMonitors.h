#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "tests/support/DesktopServices.h"

namespace lumora::test {

// The session the several-monitor tests show wallpapers on: a landscape monitor, the primary one,
// and a portrait one right of it, small enough to keep the tests fast. Their offsets are no
// multiple of the fixture's size, so that a picture tiled from the layout's corner instead of the
// monitor's shows other colours.
inline const std::vector<Monitor> kTwoMonitors = {{"DP-1", 0, 0, 150, 90, true},
                                                  {"HDMI-1", 150, 0, 90, 150, false}};
inline constexpr std::int32_t kTwoMonitorsWidth = 240;  // the layout's bounding box
inline constexpr std::int32_t kTwoMonitorsHeight = 150;

// Xvfb with a screen of the layout's size and the two monitors set through RandR as xrandr sets
// them; `serverOptions` as StartVirtualDisplay's. Nothing when Xvfb or xrandr is missing.
std::optional<VirtualDisplay> StartTwoMonitorDisplay(
    const std::vector<std::string>& serverOptions = {});

// One placement shown on both monitors, and the pixels the layout must then show (layout
// coordinates, 0xRRGGBB).
struct TwoMonitorCase {
    const char* letter;  // as in the schedule: C, N, S, B
    const char* tile;
    const char* style;
    std::vector<ScreenProbe> probes;
};
std::vector<TwoMonitorCase> TwoMonitorCases();

// Writes the case's picture into the folder and the desktop values that name it: the 8 x 6
// fixture (four quarters: red, green / blue, white), or for B a generated bitmap for the primary
// monitor (yellow, cyan / magenta, grey) with a generated bitmap for the other monitor's size
// beside it (the fixture's colours). Returns the picture the values name.
std::filesystem::path WriteTwoMonitorCase(const TwoMonitorCase& c,
                                          const std::filesystem::path& folder);

// A rotation on with a picture of its own on each monitor, for the two monitors: "Resolution" the
// landscape monitor's, the schedule a red 60 x 30 bitmap stretched, then a blue 30 x 60 bitmap
// «Лучший вид» (both readable by anyone, for a desktop run as another user), the state naming the
// first line. A step then shows red over the whole landscape monitor and blue 75 x 150 in the
// middle of the portrait one, black on either side.
void WritePictureEachMonitorRotation(const std::filesystem::path& folder);

}  // namespace lumora::test
