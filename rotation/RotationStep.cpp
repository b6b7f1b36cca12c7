#include "rotation/RotationStep.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TextLineReader.h"
#include "common/TextLines.h"
#include "imaging/PictureType.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"
#include "platform/Files.h"
#include "platform/PrefixLock.h"
#include "platform/QuotedPath.h"
#include "rotation/BestCanvas.h"
#include "rotation/DeletableMark.h"
#include "rotation/EarlierBitmaps.h"
#include "rotation/ScheduleLine.h"
#include "rotation/ScheduleOrder.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "rotation/StepProtocol.h"

namespace lumora {

namespace {

// The schedule line's entry. Error when the line names no picture: making it the wallpaper would
// blank the desktop.
ScheduleEntry ScheduledEntry(const std::string& line, std::int32_t index,
                             const std::filesystem::path& schedulePath) {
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

// The temporary files of bitmaps whose writing a kill cut short: never shown, they go at once,
// while the bitmaps themselves wait for a new picture.
void SweepHalfWrittenBitmaps(const EarlierBitmaps& earlier, const PrefixLock& lock) {
    std::vector<std::string> names = earlier.pending;
    if (earlier.marked) {
        names.push_back(*earlier.marked);
    }
    for (const std::string& name : names) {
        if (IsDeletableMark(name)) {
            DeleteAbandonedTemporaries(PathFromUtf8(name), lock);
        }
    }
}

}  // namespace

RotationStepOutcome RunRotationStep(Registry& registry, const MonitorSizeSource& monitorSizes,
                                    StepTarget target) {
    // One step at a time, and never beside Enable or Disable.
    const PrefixLock lock;
    const std::string windowsDirectory = ReadWindowsDirectory(registry);
    const PictureSize stored = ReadStoredResolution(registry);

    const auto statePath = StateFilePath(windowsDirectory);
    const auto schedulePath = ScheduleFilePath(windowsDirectory);
    const TextLines stateLines = LoadTextLines(statePath, kStateFileByteLimit);
    // Writes of these files that a kill cut short leave their temporary files; nothing else would
    // ever sweep them while the rotation stays on.
    DeleteAbandonedTemporaries(statePath, lock);
    DeleteAbandonedTemporaries(schedulePath, lock);
    // What the last writer left: its delete mark (the bitmap the desktop shows) and the bitmaps it
    // announced but may have been cut short before recording; only bitmaps of ours ever go, so a
    // hand-edited mark never takes a user's file.
    EarlierBitmaps earlier = ReadEarlierBitmaps(stateLines);
    SweepHalfWrittenBitmaps(earlier, lock);
    const std::optional<std::int32_t> active = ReadActiveIndex(stateLines);
    if (!active) {
        RemoveEarlierBitmaps(std::move(earlier));
        return {};
    }

    // Only the lines the step takes are decoded: its cost does not grow with the list.
    TextLineReader schedule(schedulePath);
    if (*active < 1 || !schedule.HasLine(static_cast<std::size_t>(*active))) {
        throw Error(ErrorKind::ScheduleLineMissing,
                    {std::to_string(*active), ShownPath(schedulePath),
                     std::to_string(schedule.LineCount())});
    }

    // The line the desktop shows now is the one before the active line.
    std::int32_t first = *active;
    if (target != StepTarget::Next) {
        first = LineBefore(*active, schedule);
        if (target == StepTarget::Previous) {
            first = LineBefore(first, schedule);
        }
    }
    const auto following = [&](std::int32_t line) {
        return target == StepTarget::Previous ? LineBefore(line, schedule)
                                              : LineAfter(line, schedule);
    };

    // The active index stays while the step runs, so that an interrupted step is run again. The
    // earlier bitmaps stay until a new picture is recorded: the desktop shows one of them.
    StepProtocol step(statePath, *active, std::move(earlier), StepProtocol::Undo::Never);
    RotationStepOutcome outcome;
    std::optional<PictureSize> canvas;
    std::optional<std::vector<PictureSize>> monitors;
    bool prepared = false;
    std::int32_t line = first;
    // At most once round the schedule, from the first line on. A line that cannot be read or
    // decoded is the schedule's failure, not the picture's: the step ends there.
    for (;;) {
        const std::string text = *schedule.Line(static_cast<std::size_t>(line));
        try {
            const ScheduleEntry entry = ScheduledEntry(text, line, schedulePath);
            const Placement placement(entry.letter);
            CheckShownAsItIs(entry, placement);
            if (placement.Is(Placement::Kind::Best) && !monitors) {
                canvas = BestCanvasFor(stored.width, stored.height, registry);
                monitors = monitorSizes ? monitorSizes() : std::vector<PictureSize>{};
            }
            step.Prepare(entry.path, placement, canvas,
                         monitors.value_or(std::vector<PictureSize>{}));
            prepared = true;
            break;
        } catch (const std::exception& error) {
            // A state file that cannot be written is the step's failure, not the picture's; the
            // current picture shown again has no other to take its place.
            if (step.StateWriteFailed() || target == StepTarget::Current) {
                throw;
            }
            const auto* ours = dynamic_cast<const Error*>(&error);
            outcome.passedOver.push_back(
                {line, ours ? *ours : Error(ErrorKind::UnforeseenFailure, {error.what()})});
        }
        line = following(line);
        if (line == first) {
            break;
        }
    }

    if (!prepared) {
        // Nothing to show: the desktop keeps its picture, nothing is deleted, and the next logon
        // goes on with the line after this one. Going back leaves the state where it was.
        step.Record(target == StepTarget::Next ? LineAfter(*active, schedule) : *active);
        return outcome;
    }
    step.Record(target == StepTarget::Current ? *active : LineAfter(line, schedule));
    step.WriteDesktopValues(registry);
    outcome.valuesWritten = true;
    // The earlier picture is no longer the desktop's.
    step.RemoveEarlier();
    return outcome;
}

}  // namespace lumora
