#include "applier/RotationStep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/BestCanvas.h"
#include "common/DeletableMark.h"
#include "common/DesktopValues.h"
#include "common/GeneratedBitmap.h"
#include "common/PicturePreparation.h"
#include "common/ScheduleLine.h"
#include "common/Settings.h"
#include "common/StateFile.h"
#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"

namespace lumora {

namespace {

// The schedule line the step applies, with the line number checked against the schedule.
ScheduleEntry ScheduledEntry(const TextLines& schedule, std::int32_t index,
                             const std::filesystem::path& schedulePath) {
    if (index < 1 || static_cast<std::size_t>(index) > schedule.size()) {
        throw Error("Строки " + std::to_string(index) + " нет в файле расписания " +
                    Quoted(schedulePath) + " (строк в нём: " + std::to_string(schedule.size()) +
                    ")");
    }
    const std::string& line = schedule[static_cast<std::size_t>(index) - 1];
    ScheduleEntry entry = ParseScheduleLine(line);
    // A line without "|" names no picture: making it the wallpaper would blank the desktop.
    if (line.find('|') == std::string::npos || entry.path.empty()) {
        throw Error("Строка " + std::to_string(index) + " файла расписания " +
                    Quoted(schedulePath) + " не содержит пути к картинке и знака «|»: \"" + line +
                    "\"");
    }
    return entry;
}

}  // namespace

bool RunRotationStep(Registry& registry) {
    const std::string windowsDirectory = ReadWindowsDirectory(registry);
    const PictureSize stored = ReadStoredResolution(registry);

    const auto statePath = StateFilePath(windowsDirectory);
    const TextLines stateLines = LoadTextLines(statePath);
    // What the last writer left: its delete mark, and the bitmaps it announced but may have been
    // cut short before recording. Those still here after the deletion are named again below.
    std::vector<std::string> leftovers = RemovePendingBitmaps(ReadPendingBitmaps(stateLines));
    if (auto mark = ReadDeleteMark(stateLines); mark && IsDeletableMark(*mark)) {
        const auto marked = PathFromUtf8(*mark);
        DeleteFileQuietly(marked);
        if (IsGeneratedBitmap(marked)) {
            leftovers.push_back(*mark);
        }
    }
    const std::optional<std::int32_t> active = ReadActiveIndex(stateLines);
    if (!active) {
        return false;
    }

    const auto schedulePath = ScheduleFilePath(windowsDirectory);
    const TextLines schedule = LoadTextLines(schedulePath);
    // In 64 bits: an index of 2^31 - 1 must wrap to line 1, not overflow.
    const std::int64_t following = std::int64_t{*active} + 1;
    const std::int32_t next = following > static_cast<std::int64_t>(schedule.size())
                                  ? 1
                                  : static_cast<std::int32_t>(following);
    const ScheduleEntry entry = ScheduledEntry(schedule, *active, schedulePath);

    std::optional<PictureSize> canvas;
    const Placement placement(entry.letter);
    if (placement.Is(Placement::Kind::Best)) {
        canvas = BestCanvasFor(stored.width, stored.height, registry);
    }
    // The bitmap's name is in the state file before the bitmap is: however the step ends, the
    // next step or Disable finds it. The active index stays, so an interrupted step is run again.
    bool announced = false;
    const auto announce = [&](const std::string& bitmapPath) {
        std::vector<std::string> pending = leftovers;
        pending.push_back(bitmapPath);
        SaveTextLines(statePath, FormatStateLines(*active, std::nullopt, pending));
        announced = true;
    };
    std::optional<PreparedPicture> prepared;
    try {
        prepared = PreparePicture(entry.path, placement, canvas, announce);
    } catch (...) {
        // Nothing was left at the announced name: the state file goes back to what it was. Should
        // that fail too, the announcement it keeps is harmless, and the first error is the one
        // worth reporting.
        if (announced) {
            try {
                SaveTextLines(statePath, stateLines);
            } catch (...) {
                // Passed over: see above.
            }
        }
        throw;
    }

    try {
        SaveTextLines(
            statePath,
            FormatStateLines(next,
                             prepared->generated ? std::optional<std::string>(prepared->bitmapPath)
                                                 : std::nullopt,
                             leftovers));
    } catch (...) {
        // The announcement would let a later reader find it too, but nothing names it as the
        // wallpaper now: it goes at once.
        if (prepared->generated) {
            DeleteFileQuietly(PathFromUtf8(prepared->bitmapPath));
        }
        throw;
    }
    WriteDesktopValues(registry, prepared->bitmapPath, placement);
    return true;
}

}  // namespace lumora
