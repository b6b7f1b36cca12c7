#include "applier/RotationStep.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "imaging/PictureType.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"
#include "rotation/BestCanvas.h"
#include "rotation/DesktopValuesWriter.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/PicturePreparation.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"

namespace lumora {

namespace {

// The line after `line`, back to 1 after the last; in 64 bits, so that an index of 2^31 - 1 wraps
// instead of overflowing.
std::int32_t LineAfter(std::int32_t line, std::size_t lineCount) {
    const std::int64_t following = std::int64_t{line} + 1;
    return following > static_cast<std::int64_t>(lineCount) ? 1
                                                            : static_cast<std::int32_t>(following);
}

// The schedule line's entry. Error when the line names no picture: making it the wallpaper would
// blank the desktop.
ScheduleEntry ScheduledEntry(const TextLines& schedule, std::int32_t index,
                             const std::filesystem::path& schedulePath) {
    const std::string& line = schedule[static_cast<std::size_t>(index) - 1];
    ScheduleEntry entry = ParseScheduleLine(line);
    if (line.find('|') == std::string::npos || entry.path.empty()) {
        throw Error("Строка " + std::to_string(index) + " файла расписания " +
                    Quoted(schedulePath) + " не содержит пути к картинке и знака «|»: \"" + line +
                    "\"");
    }
    return entry;
}

// A bitmap shown as it is is never opened, so its absence is found here: the desktop would be
// handed a name with nothing behind it.
void CheckShownAsItIs(const ScheduleEntry& entry, const Placement& placement) {
    if (!placement.Is(Placement::Kind::Best) && PictureTypeOf(entry.path) == PictureType::Bitmap &&
        !FileExists(PathFromUtf8(entry.path))) {
        throw Error("Не удаётся показать картинку \"" + entry.path + "\": такого файла нет");
    }
}

}  // namespace

RotationStepOutcome RunRotationStep(Registry& registry) {
    const std::string windowsDirectory = ReadWindowsDirectory(registry);
    const PictureSize stored = ReadStoredResolution(registry);

    const auto statePath = StateFilePath(windowsDirectory);
    const auto schedulePath = ScheduleFilePath(windowsDirectory);
    const TextLines stateLines = LoadTextLines(statePath);
    // Writes of these files that a kill cut short leave their temporary files; nothing else would
    // ever sweep them while the rotation stays on.
    DeleteAbandonedTemporaries(statePath);
    DeleteAbandonedTemporaries(schedulePath);
    // What the last writer left: the bitmaps it announced but may have been cut short before
    // recording, and its delete mark; only bitmaps of ours go, so a hand-edited mark never takes a
    // user's file. Those still here after the deletion are named again below.
    std::vector<std::string> earlier = ReadPendingBitmaps(stateLines);
    if (auto mark = ReadDeleteMark(stateLines)) {
        earlier.push_back(std::move(*mark));
    }
    std::vector<std::string> leftovers = RemovePendingBitmaps(earlier);
    const std::optional<std::int32_t> active = ReadActiveIndex(stateLines);
    if (!active) {
        return {};
    }

    const TextLines schedule = LoadTextLines(schedulePath);
    if (*active < 1 || static_cast<std::size_t>(*active) > schedule.size()) {
        throw Error("Строки " + std::to_string(*active) + " нет в файле расписания " +
                    Quoted(schedulePath) + " (строк в нём: " + std::to_string(schedule.size()) +
                    ")");
    }

    RotationStepOutcome outcome;
    std::optional<PictureSize> canvas;
    std::optional<PreparedPicture> prepared;
    std::string appliedLetter;
    std::int32_t line = *active;
    for (std::size_t tried = 0; tried < schedule.size() && !prepared; ++tried) {
        if (tried > 0) {
            line = LineAfter(line, schedule.size());
        }
        // The bitmap's name is in the state file before the bitmap is: however the step ends, the
        // next step or Disable finds it. The active index stays, so an interrupted step is run
        // again.
        bool announced = false;
        bool announcementFailed = false;
        const auto announce = [&](const std::string& bitmapPath) {
            std::vector<std::string> pending = leftovers;
            pending.push_back(bitmapPath);
            announcementFailed = true;
            SaveTextLines(statePath, FormatStateLines(*active, std::nullopt, pending));
            announcementFailed = false;
            announced = true;
        };
        try {
            const ScheduleEntry entry = ScheduledEntry(schedule, line, schedulePath);
            const Placement placement(entry.letter);
            CheckShownAsItIs(entry, placement);
            if (placement.Is(Placement::Kind::Best) && !canvas) {
                canvas = BestCanvasFor(stored.width, stored.height, registry);
            }
            prepared =
                PreparePicture(entry.path, placement, canvas, GeneratedBitmapFolder(), announce);
            appliedLetter = entry.letter;
        } catch (const std::exception& error) {
            // A state file that cannot be written is the step's failure, not the picture's.
            if (announcementFailed) {
                throw;
            }
            // Nothing was left at the announced name: the state file goes back to what it was.
            // Should that fail, the announcement it keeps is harmless, and the picture's error is
            // the one worth reporting.
            if (announced) {
                try {
                    SaveTextLines(statePath, stateLines);
                } catch (...) {
                    // Passed over: see above.
                }
            }
            outcome.passedOver.push_back({line, error.what()});
        }
    }

    if (!prepared) {
        // Nothing to show: the next logon goes on with the line after this one.
        SaveTextLines(statePath, FormatStateLines(LineAfter(*active, schedule.size()), std::nullopt,
                                                  leftovers));
        return outcome;
    }
    try {
        SaveTextLines(
            statePath,
            FormatStateLines(LineAfter(line, schedule.size()),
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
    WriteDesktopValues(registry, prepared->bitmapPath, Placement(appliedLetter));
    outcome.valuesWritten = true;
    return outcome;
}

}  // namespace lumora
