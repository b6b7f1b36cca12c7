#include "rotation/RotationStep.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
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
#include "rotation/MonitorOrder.h"
#include "rotation/MonitorPictures.h"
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

// What a «Лучший вид» picture is composed for: the canvas, and the sizes of the other monitors
// that get a bitmap of their own from the same decode.
struct BestTarget {
    std::optional<PictureSize> canvas;
    std::vector<PictureSize> monitorSizes;
};

// Asked only when a «Лучший вид» line comes up: reading the monitors costs a display connection.
using BestTargetSource = std::function<BestTarget()>;

// The line's picture prepared for the step, and its placement's KindLetter(); Error as the
// picture's or the state file's.
const PreparedPicture& PrepareLine(StepProtocol& step, TextLineReader& schedule,
                                   const std::filesystem::path& schedulePath, std::int32_t line,
                                   const BestTargetSource& best, std::string* letter = nullptr) {
    const std::string text = *schedule.Line(static_cast<std::size_t>(line));
    const ScheduleEntry entry = ScheduledEntry(text, line, schedulePath);
    const Placement placement(entry.letter);
    CheckShownAsItIs(entry, placement);
    if (letter) {
        *letter = placement.KindLetter();
    }
    if (!placement.Is(Placement::Kind::Best)) {
        return step.Prepare(entry.path, placement, std::nullopt);
    }
    const BestTarget target = best();
    return step.Prepare(entry.path, placement, target.canvas, target.monitorSizes);
}

// Records a line that could not be prepared, unless the failure is the step's own (the state file
// could not be written) or there is no other line to take its place.
void PassOver(const std::exception& error, std::int32_t line, const StepProtocol& step,
              bool replaceable, RotationStepOutcome& outcome) {
    if (step.StateWriteFailed() || !replaceable) {
        throw;
    }
    const auto* ours = dynamic_cast<const Error*>(&error);
    outcome.passedOver.push_back(
        {line, ours ? *ours : Error(ErrorKind::UnforeseenFailure, {error.what()})});
}

// Every monitor (in picture order, the primary first) its own line, its picture composed for that
// monitor alone; the primary's «Лучший вид» canvas is the stored resolution's, as for the one
// picture. Returns the active index the step leaves, nothing when no line prepares.
std::optional<std::int32_t> GiveEachMonitorItsLine(
    StepProtocol& step, TextLineReader& schedule, const std::filesystem::path& schedulePath,
    std::int32_t active, StepTarget target, const std::vector<MonitorShown>& shownNow,
    std::int32_t current, const std::vector<Monitor>& monitors,
    const std::function<std::optional<PictureSize>()>& primaryCanvas,
    RotationStepOutcome& outcome) {
    // A line is prepared once for each size it is composed for, once at all when it is not
    // composed: with fewer lines than monitors, the lines repeat.
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, MonitorShown> made;
    std::vector<MonitorShown> shown;
    const auto give = [&](std::size_t index, std::int32_t line) {
        const Monitor& monitor = monitors[index];
        for (const auto& key : {std::tuple(line, monitor.width, monitor.height),
                                std::tuple(line, std::int32_t{0}, std::int32_t{0})}) {
            if (const auto found = made.find(key); found != made.end()) {
                shown.push_back(found->second);
                return;
            }
        }
        bool composed = false;
        std::string letter;
        const PreparedPicture& picture = PrepareLine(
            step, schedule, schedulePath, line,
            [&] {
                composed = true;
                return BestTarget{
                    index == 0 ? primaryCanvas() : PictureSize{monitor.width, monitor.height}, {}};
            },
            &letter);
        shown.push_back({line, picture.bitmapPath, letter});
        made[composed ? std::tuple(line, monitor.width, monitor.height)
                      : std::tuple(line, std::int32_t{0}, std::int32_t{0})] = shown.back();
    };

    if (target == StepTarget::Current) {
        // The pictures shown now, again: a monitor that came is given them in turn.
        for (std::size_t index = 0; index < monitors.size(); ++index) {
            give(index, shownNow.empty() ? current : shownNow[index % shownNow.size()].line);
        }
        step.ShowOnMonitors(std::move(shown));
        return active;
    }
    // Going back starts as many lines before the current ones as there are monitors, so that the
    // next step shows the current ones again.
    std::int32_t cursor = active;
    if (target == StepTarget::Previous) {
        cursor = current;
        for (std::size_t count = 0; count < monitors.size(); ++count) {
            cursor = LineBefore(cursor, schedule);
        }
    }
    std::set<std::int32_t> failed;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        // At most once round the schedule for each monitor: a round without a picture means none
        // prepares.
        const std::int32_t roundStart = cursor;
        for (bool given = false; !given;) {
            const std::int32_t line = cursor;
            cursor = LineAfter(cursor, schedule);
            if (!failed.contains(line)) {
                try {
                    give(index, line);
                    given = true;
                } catch (const std::exception& error) {
                    PassOver(error, line, step, true, outcome);
                    failed.insert(line);
                }
            }
            if (!given && cursor == roundStart) {
                return std::nullopt;
            }
        }
    }
    step.ShowOnMonitors(std::move(shown));
    return cursor;
}

}  // namespace

RotationStepOutcome RunRotationStep(Registry& registry, const MonitorSource& monitors,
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

    // What the monitors show: their records after a step that gave each its own picture, else
    // the line before the active one, which every step that showed a picture leaves.
    std::vector<MonitorShown> shownNow = MonitorRecordsOf(stateLines, statePath);
    // Only going back and showing again need it: LineBefore counts the whole schedule, which a
    // step forward must not read.
    std::int32_t current = *active;
    if (target != StepTarget::Next) {
        current = shownNow.empty() ? LineBefore(*active, schedule) : shownNow.front().line;
    }

    std::vector<Monitor> eachOwn;
    if (ReadPerMonitor(registry) && monitors) {
        eachOwn = InPictureOrder(monitors());
    }
    const auto storedCanvas = [&] { return BestCanvasFor(stored.width, stored.height, registry); };

    // The active index stays while the step runs, so that an interrupted step is run again. The
    // earlier bitmaps stay until a new picture is recorded: the desktop shows one of them.
    StepProtocol step(statePath, *active, std::move(earlier), StepProtocol::Undo::Never);
    RotationStepOutcome outcome;
    std::optional<std::int32_t> nextActive;  // nothing: no picture was prepared
    if (eachOwn.size() > 1) {
        nextActive = GiveEachMonitorItsLine(step, schedule, schedulePath, *active, target, shownNow,
                                            current, eachOwn, storedCanvas, outcome);
    } else {
        std::int32_t first = *active;
        if (target != StepTarget::Next) {
            first = target == StepTarget::Previous ? LineBefore(current, schedule) : current;
        }
        // The session's monitors are read once, and only when a picture is composed for them.
        std::optional<BestTarget> best;
        const BestTargetSource bestTarget = [&] {
            if (!best) {
                best = BestTarget{storedCanvas(), SizesOf(!eachOwn.empty() ? eachOwn
                                                          : monitors       ? monitors()
                                                                     : std::vector<Monitor>{})};
            }
            return *best;
        };
        std::int32_t line = first;
        // At most once round the schedule, from the first line on. A line that cannot be read or
        // decoded is the schedule's failure, not the picture's: the step ends there.
        for (;;) {
            try {
                PrepareLine(step, schedule, schedulePath, line, bestTarget);
                nextActive = target == StepTarget::Current ? *active : LineAfter(line, schedule);
                break;
            } catch (const std::exception& error) {
                // The current picture shown again has no other to take its place.
                PassOver(error, line, step, target != StepTarget::Current, outcome);
            }
            line = target == StepTarget::Previous ? LineBefore(line, schedule)
                                                  : LineAfter(line, schedule);
            if (line == first) {
                break;
            }
        }
    }

    if (!nextActive) {
        // Nothing to show: the desktop keeps its picture, nothing is deleted, and the next logon
        // goes on with the line after this one. Going back leaves the state where it was.
        step.ShowOnMonitors(std::move(shownNow));
        step.Record(target == StepTarget::Next ? LineAfter(*active, schedule) : *active);
        return outcome;
    }
    step.Record(*nextActive);
    step.WriteDesktopValues(registry);
    outcome.valuesWritten = true;
    // The earlier picture is no longer the desktop's.
    step.RemoveEarlier();
    return outcome;
}

}  // namespace lumora
