#include "rotation/RotationStep.h"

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
#include "rotation/EarlierBitmaps.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "rotation/StepProtocol.h"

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
        throw Error(ErrorKind::ScheduleLineWithoutPath,
                    {std::to_string(index), ShownPath(schedulePath), line});
    }
    return entry;
}

// A bitmap shown as it is is never opened, so its absence is found here: the desktop would be
// handed a name with nothing behind it.
void CheckShownAsItIs(const ScheduleEntry& entry, const Placement& placement) {
    if (!placement.Is(Placement::Kind::Best) && PictureTypeOf(entry.path) == PictureType::Bitmap &&
        !FileExists(PathFromUtf8(entry.path))) {
        throw Error(ErrorKind::ScheduledPictureMissing, {entry.path});
    }
}

}  // namespace

RotationStepOutcome RunRotationStep(Registry& registry, const MonitorSizeSource& monitorSizes) {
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
    const std::vector<std::string> leftovers = RemoveEarlierBitmaps(ReadEarlierBitmaps(stateLines));
    const std::optional<std::int32_t> active = ReadActiveIndex(stateLines);
    if (!active) {
        return {};
    }

    const TextLines schedule = LoadTextLines(schedulePath);
    if (*active < 1 || static_cast<std::size_t>(*active) > schedule.size()) {
        throw Error(
            ErrorKind::ScheduleLineMissing,
            {std::to_string(*active), ShownPath(schedulePath), std::to_string(schedule.size())});
    }

    // The active index stays while the step runs, so that an interrupted step is run again.
    StepProtocol step(statePath, *active, {std::nullopt, leftovers}, StepProtocol::Undo::Never);
    RotationStepOutcome outcome;
    std::optional<PictureSize> canvas;
    std::optional<std::vector<PictureSize>> monitors;
    bool prepared = false;
    std::int32_t line = *active;
    for (std::size_t tried = 0; tried < schedule.size() && !prepared; ++tried) {
        if (tried > 0) {
            line = LineAfter(line, schedule.size());
        }
        try {
            const ScheduleEntry entry = ScheduledEntry(schedule, line, schedulePath);
            const Placement placement(entry.letter);
            CheckShownAsItIs(entry, placement);
            if (placement.Is(Placement::Kind::Best) && !monitors) {
                canvas = BestCanvasFor(stored.width, stored.height, registry);
                monitors = monitorSizes ? monitorSizes() : std::vector<PictureSize>{};
            }
            step.Prepare(entry.path, placement, canvas,
                         monitors.value_or(std::vector<PictureSize>{}));
            prepared = true;
        } catch (const std::exception& error) {
            // A state file that cannot be written is the step's failure, not the picture's.
            if (step.StateWriteFailed()) {
                throw;
            }
            const auto* ours = dynamic_cast<const Error*>(&error);
            outcome.passedOver.push_back(
                {line, ours ? *ours : Error(ErrorKind::UnforeseenFailure, {error.what()})});
        }
    }

    if (!prepared) {
        // Nothing to show: the next logon goes on with the line after this one.
        step.Record(LineAfter(*active, schedule.size()));
        return outcome;
    }
    step.Record(LineAfter(line, schedule.size()));
    step.WriteDesktopValues(registry);
    outcome.valuesWritten = true;
    return outcome;
}

}  // namespace lumora
