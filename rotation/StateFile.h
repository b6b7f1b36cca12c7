#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/TextLines.h"

namespace lumora {

// Line 3 when line 2 is exactly "delete file"; nothing for fewer than two lines.
std::optional<std::string> ReadDeleteMark(const TextLines& stateLines);

// Nothing when there is no line 1 or it does not contain "active"; else the text after the first
// "=" of line 1 as a whole number (Error naming the text when it is not one).
std::optional<std::int32_t> ReadActiveIndex(const TextLines& stateLines);

// Bitmaps a writer announced before generating them, or could not remove: the line after each
// "pending file" line, in the two-line records that follow line 1 and the delete mark. A writer cut
// short between announcing a bitmap and recording it in the delete mark leaves it named here, so
// that the next reader can still tell it was ours. Readers of the older format look at lines 1 to
// 3 alone, where a pending record never stands in the way of a delete mark.
std::vector<std::string> ReadPendingBitmaps(const TextLines& stateLines);

// What a step that gave every monitor a picture of its own shows on one of them: the schedule line,
// the file the desktop is given (a generated bitmap, or the user's bitmap as it is) and the line's
// placement as Placement::KindLetter() gives it, which never holds "|". One "monitor picture"
// record each, in the monitors' picture order (InPictureOrder), the first the primary monitor's,
// which the desktop values name too.
struct MonitorShown {
    std::int32_t line = 0;
    std::string file;
    std::string letter;
    bool operator==(const MonitorShown&) const = default;
};

// The monitor records, in order; none after a step that showed one picture on every monitor. Error
// StateMonitorRecordDamaged naming a record that is not "<line>|<file>|<letter>".
std::vector<MonitorShown> ReadMonitorPictures(const TextLines& stateLines);

// "active=<index>", then "delete file" and the path when a generated bitmap is given, then a
// "pending file" record for each pending bitmap, then a "monitor picture" record for each monitor.
TextLines FormatStateLines(std::int32_t activeIndex,
                           const std::optional<std::string>& generatedBitmap,
                           const std::vector<std::string>& pendingBitmaps = {},
                           const std::vector<MonitorShown>& monitorPictures = {});

}  // namespace lumora
