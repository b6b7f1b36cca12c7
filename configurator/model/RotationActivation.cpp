#include "configurator/model/RotationActivation.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextLines.h"
#include "configurator/model/ChangeJournal.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"
#include "platform/Files.h"
#include "platform/PrefixLock.h"
#include "platform/RegistryNames.h"
#include "platform/TextEncoding.h"
#include "platform/desktop/AutostartEntry.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/DesktopSlideshow.h"
#include "rotation/BestCanvas.h"
#include "rotation/EarlierBitmaps.h"
#include "rotation/MonitorOrder.h"
#include "rotation/Placement.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StepProtocol.h"

namespace lumora {

namespace {

// The letter Enable applies to the first picture: the first character of its letter text. An
// entry without a letter is treated as the applier treats a line ending in "|": prepared like "C",
// with only "Wallpaper" written.
std::string FirstLetterOf(std::string_view letterText) {
    if (letterText.empty()) {
        return "|";
    }
    // One UTF-8 character, not one byte.
    return std::string(letterText.substr(0, Utf8CharacterEndAfter(letterText, 0)));
}

// The rotation's files lie in the Windows directory's System folder; without it they would land at
// the root of the file system (start-up stopped before it read "SystemRoot").
void CheckWindowsDirectoryKnown(const ActivationContext& context, ErrorKind unknown) {
    if (context.windowsDirectory.empty()) {
        throw Error(unknown, {FullRegistryKeyName(RegistryRoot::LocalMachine, kCurrentVersionKey)});
    }
}

// The schedule's first lines, one for each monitor in picture order (repeated when there are fewer
// pictures than monitors), each prepared for its monitor alone; the primary's «Лучший вид» canvas
// is `primaryCanvas`, as for the one picture.
void PrepareForEachMonitor(StepProtocol& step, const std::vector<ScheduleSource>& entries,
                           const std::vector<std::size_t>& order,
                           const std::vector<Monitor>& monitors,
                           std::optional<PictureSize> primaryCanvas) {
    std::vector<MonitorShown> shown;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const std::size_t line = index % entries.size();
        const ScheduleSource& entry = entries[order[line]];
        const Placement placement(FirstLetterOf(entry.letterText));
        std::optional<PictureSize> canvas;
        if (placement.Is(Placement::Kind::Best)) {
            canvas = index == 0 ? primaryCanvas
                                : PictureSize{monitors[index].width, monitors[index].height};
        }
        const PreparedPicture& prepared = step.Prepare(entry.path, placement, canvas);
        shown.push_back({static_cast<std::int32_t>(line + 1), prepared.bitmapPath,
                         std::string(placement.KindLetter())});
    }
    step.ShowOnMonitors(std::move(shown));
}

}  // namespace

std::vector<std::size_t> ShuffledOrder(std::size_t count, std::mt19937& random) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

bool EnableRotation(const std::vector<ScheduleSource>& entries, const ActivationContext& context,
                    std::mt19937& random) {
    if (entries.empty()) {
        return false;
    }
    CheckWindowsDirectoryKnown(context, ErrorKind::WindowsFolderUnknownOnEnable);
    // No step may run in between: it would read a half-made schedule, or sweep our temporaries.
    const PrefixLock lock;
    Registry& registry = context.registry;
    constexpr auto kMachine = RegistryRoot::LocalMachine;

    // Everything that can be checked is checked before anything is written: a path the schedule
    // cannot hold, a missing Run key or an unreadable state file leaves no trace.
    const auto statePath = StateFilePath(context.windowsDirectory);
    const auto schedulePath = ScheduleFilePath(context.windowsDirectory);
    EarlierBitmaps earlier = ReadEarlierBitmapsFrom(statePath);
    // Left by writes of an earlier Enable or step that were killed; the rotation may stay on for
    // years, and only these two files' own temporaries are touched.
    DeleteAbandonedTemporaries(statePath, lock);
    DeleteAbandonedTemporaries(schedulePath, lock);
    const std::vector<std::size_t> order = ShuffledOrder(entries.size(), random);
    TextLines schedule;
    schedule.reserve(order.size());
    for (const std::size_t index : order) {
        schedule.push_back(FormatScheduleLine(entries[index].path, entries[index].letterText));
    }
    const std::string applierPath = PathToUtf8(context.startDirectory / "lumo4");
    // The Run key belongs to the operating system: opened, never created.
    if (!registry.KeyExists(kMachine, kRunKey)) {
        throw Error(ErrorKind::RunKeyMissing, {FullRegistryKeyName(kMachine, kRunKey)});
    }
    const ScheduleSource& first = entries[order.front()];
    const std::string letter = FirstLetterOf(first.letterText);
    const auto canvasOfPrimary = [&] {
        return BestCanvasFor(context.targetResolution.width, context.targetResolution.height,
                             registry);
    };
    std::optional<PictureSize> canvas;
    std::vector<PictureSize> monitors;
    if (Placement(letter).Is(Placement::Kind::Best)) {
        if (context.monitors) {
            monitors = SizesOf(context.monitors());
        }
        canvas = canvasOfPrimary();
    }
    // With a picture of its own on each monitor, the first lines go to the monitors in picture
    // order, as a step gives them out; the state then names the line after them.
    std::vector<Monitor> eachOwn;
    if (context.perMonitor && context.monitors) {
        eachOwn = InPictureOrder(context.monitors());
    }
    const std::size_t taken = eachOwn.size() > 1 ? eachOwn.size() : 1;
    const auto following = static_cast<std::int32_t>(taken % entries.size()) + 1;

    // From here on every change is remembered first (the registry and the schedule by the
    // journal, the state file and the bitmap by the step): a failure at any point puts the prefix
    // back as it was and removes the bitmap this Enable generated. The earlier wallpaper bitmap is
    // still the desktop's until the very end, so it is deleted only once all has succeeded; until
    // then the state file names it, first in its delete mark, then as pending.
    ChangeJournal journal(registry);
    StepProtocol step(statePath, following, std::move(earlier));
    std::vector<std::string> switchedOff;
    try {
        journal.RememberKey(kMachine, kVendorKey);
        journal.RememberKey(kMachine, kLumoraKey);
        for (const std::string_view name : kLumoraValues) {
            journal.RememberValue(kMachine, kLumoraKey, name);
        }
        WriteStoredResolution(registry, context.targetResolution.width,
                              context.targetResolution.height);
        WriteIntervalMinutes(registry, context.intervalMinutes);
        WritePerMonitor(registry, context.perMonitor);
        WriteLockScreen(registry, context.lockScreen);
        journal.RememberFile(schedulePath);
        SaveTextLines(schedulePath, schedule);
        journal.RememberValue(kMachine, kRunKey, kApplierRunValue);
        registry.WriteString(kMachine, kRunKey, kApplierRunValue, applierPath);

        if (eachOwn.size() > 1) {
            PrepareForEachMonitor(step, entries, order, eachOwn, canvasOfPrimary());
        } else {
            step.Prepare(first.path, Placement(letter), canvas, monitors);
        }
        step.Record(following);
        for (const std::string_view name : kDesktopValueNames) {
            journal.RememberValue(RegistryRoot::CurrentUser, kDesktopKey, name);
        }
        step.WriteDesktopValues(registry);
        // The desktop's own slideshow would change the picture behind the rotation's back. Those
        // an earlier Enable switched off stay remembered: they are off now.
        switchedOff = SwitchOffDesktopSlideshows(DetectDesktop());
        RememberSwitchedOffSlideshows(registry, switchedOff);
        // Last, so that a failure here leaves only changes the journal puts back.
        FollowRunKeyAtLogon(registry, PathFromUtf8(applierPath).parent_path() / kLogonRunnerName);
    } catch (...) {
        RestoreDesktopSlideshows(switchedOff);
        step.Discard();
        journal.Undo();
        throw;
    }
    // All has succeeded: the earlier wallpaper bitmap is no longer the desktop's.
    step.RemoveEarlier();
    return true;
}

void DisableRotation(const ActivationContext& context) {
    CheckWindowsDirectoryKnown(context, ErrorKind::WindowsFolderUnknownOnDisable);
    const PrefixLock lock;  // a step running now would write the state file again
    Registry& registry = context.registry;
    constexpr auto kMachine = RegistryRoot::LocalMachine;

    const std::vector<std::string> slideshows = ReadSwitchedOffSlideshows(registry);
    registry.DeleteKey(kMachine, kLumoraKey);
    // The vendor key may hold other programs' settings: it goes only when nothing is left in it.
    if (registry.KeyExists(kMachine, kVendorKey) &&
        registry.ListSubkeys(kMachine, kVendorKey).empty() &&
        registry.ListValues(kMachine, kVendorKey).empty()) {
        registry.DeleteKey(kMachine, kVendorKey);
    }

    const auto schedulePath = ScheduleFilePath(context.windowsDirectory);
    DeleteFileQuietly(schedulePath);
    DeleteAbandonedTemporaries(schedulePath, lock);
    RemoveStateFileAndItsBitmaps(StateFilePath(context.windowsDirectory), lock);

    if (registry.KeyExists(kMachine, kRunKey)) {
        registry.DeleteValue(kMachine, kRunKey, kApplierRunValue);
    }
    FollowRunKeyAtLogon(registry, context.startDirectory / kLogonRunnerName);
    RestoreDesktopSlideshows(slideshows);
}

}  // namespace lumora
