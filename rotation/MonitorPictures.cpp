/*
 * Works out, for each monitor, the file and placement the desktop shows. It reads the state file's
 * monitor records and gives each monitor the record at its position in InPictureOrder. When there
 * are no usable records, every monitor gets the wallpaper and the desktop's placement.
 */
#include "rotation/MonitorPictures.h"

#include <algorithm>

#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/MonitorOrder.h"
#include "rotation/Placement.h"
#include "rotation/StateFile.h"

namespace lumora {

std::vector<MonitorShown> MonitorRecordsOf(const TextLines& stateLines,
                                           const std::filesystem::path& statePath) {
    try {
        return ReadMonitorPictures(stateLines);
    } catch (const Error& error) {
        // A damaged record is rethrown as StateFileDamaged naming the file, keeping the record's
        // error as its cause.
        throw Error(ErrorKind::StateFileDamaged, {ShownPath(statePath)}, error);
    }
}

std::vector<MonitorPicture> PicturesForMonitors(const std::filesystem::path& statePath,
                                                const std::filesystem::path& wallpaper,
                                                WallpaperPlacement placement,
                                                const std::vector<Monitor>& monitors) {
    std::vector<MonitorShown> shown;
    // With no state file there are no records, and every monitor shows `wallpaper`.
    if (FileExists(statePath)) {
        shown = MonitorRecordsOf(LoadTextLines(statePath, kStateFileByteLimit), statePath);
    }
    // Only the first record is compared with the desktop's wallpaper; a mismatch drops every
    // record.
    if (!shown.empty() && PathFromUtf8(shown.front().file) != wallpaper) {
        shown.clear();
    }
    const std::vector<Monitor> order = InPictureOrder(monitors);
    std::vector<MonitorPicture> pictures;
    // The results follow the caller's monitor order, while each record is chosen by the monitor's
    // place in the sorted `order`.
    for (const Monitor& monitor : monitors) {
        std::filesystem::path picture = wallpaper;
        WallpaperPlacement placed = placement;
        if (!shown.empty()) {
            // std::find uses Monitor's equality, so a monitor equal to an earlier one gets that
            // earlier one's place.
            const auto place = static_cast<std::size_t>(
                std::find(order.begin(), order.end(), monitor) - order.begin());
            // The modulo reuses records in turn: with 3 records and 5 monitors, places 3 and 4
            // take records 0 and 1.
            const MonitorShown& own = shown[place % shown.size()];
            picture = PathFromUtf8(own.file);
            // A letter that sets no placement leaves the desktop's, as the desktop values do.
            placed = DesktopPlacementOf(Placement(own.letter)).value_or(placement);
        }
        pictures.push_back(
            {monitor, PictureForMonitor(picture, monitor.width, monitor.height), placed});
    }
    return pictures;
}

}  // namespace lumora
