/*
 * Runs the picture changes that happen between logons, each under the prefix lock. StepShown first
 * reads the active line, so a missing or damaged state file stops the step before anything
 * changes. It then runs the rotation step and asks the desktop to show the result only when values
 * were written and a graphical session exists. StepAndShow may decline while paused,
 * StepBackAndShow and ReshowCurrent never check the pause, and ReshowCurrent puts the state file's
 * modification time back afterwards. LastPictureChange reads that same time for the timer and the
 * status.
 */
#include "rotation/ManualSteps.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrefixLock.h"
#include "platform/QuotedPath.h"
#include "platform/desktop/LogonSession.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"

namespace lumora {

namespace {

ShownStep StepShown(Registry& registry, const MonitorSource& monitors, StepTarget target) {
    // The step and its show are one change: another waits for both.
    const PrefixLock lock;
    // The result is dropped: the call is made for its errors, RotationOff or StateFileDamaged,
    // which it raises before RunRotationStep touches anything.
    ReadActiveLine(registry);
    ShownStep shown;
    shown.step = RunRotationStep(registry, monitors, target);
    // A step that wrote no values is not shown, and without a graphical session `shown` stays
    // false while the written values wait for the next logon.
    if (shown.step.valuesWritten && InGraphicalSession()) {
        ApplyDesktopWallpaper(registry);
        shown.shown = true;
    }
    return shown;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> LastPictureChange(
    const std::filesystem::path& statePath) {
    // The error_code overload turns a missing or unreadable file into nullopt instead of an
    // exception.
    std::error_code unknown;
    const std::filesystem::file_time_type written =
        std::filesystem::last_write_time(statePath, unknown);
    if (unknown) {
        return std::nullopt;
    }
    // The file clock's time is converted to the system clock, then cast to the system clock's own
    // duration to match the declared return type.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(written));
}

std::filesystem::path RequireRotationOn(const Registry& registry) {
    std::filesystem::path statePath = StateFilePath(ReadWindowsDirectory(registry));
    if (!FileExists(statePath)) {
        // The empty argument list means the error names nothing.
        throw Error(ErrorKind::RotationOff, {});
    }
    return statePath;
}

std::int32_t ReadActiveLine(const Registry& registry) {
    const std::filesystem::path statePath = RequireRotationOn(registry);
    std::optional<std::int32_t> active;
    try {
        // Any Error from loading or parsing becomes StateFileDamaged naming the file, with the
        // original kept as its cause.
        active = ReadActiveIndex(LoadTextLines(statePath, kStateFileByteLimit));
    } catch (const Error& error) {
        throw Error(ErrorKind::StateFileDamaged, {ShownPath(statePath)}, error);
    }
    // The file loaded and parsed, but its first line held no index.
    if (!active) {
        throw Error(ErrorKind::StateFileDamaged, {ShownPath(statePath)},
                    Error(ErrorKind::StateActiveLineMissing, {}));
    }
    return *active;
}

ShownStep StepAndShow(Registry& registry, WhenPaused whenPaused, const MonitorSource& monitors) {
    const PrefixLock lock;
    // Paused is read while this lock is held, and the lock stays held through StepShown, so
    // SetRotationPaused cannot change it between the check and the step.
    if (whenPaused == WhenPaused::Hold && ReadPaused(registry)) {
        ShownStep held;
        held.held = true;
        return held;
    }
    return StepShown(registry, monitors, StepTarget::Next);
}

ShownStep StepBackAndShow(Registry& registry, const MonitorSource& monitors) {
    return StepShown(registry, monitors, StepTarget::Previous);
}

ShownStep ReshowCurrent(Registry& registry, const MonitorSource& monitors) {
    const PrefixLock lock;
    // The same picture for other monitors is no change of picture: the state file keeps the time
    // of the last change, which the interval counts from (the session's timer, lumora status).
    const std::filesystem::path statePath = RequireRotationOn(registry);
    std::error_code unknown;
    const std::filesystem::file_time_type changed =
        std::filesystem::last_write_time(statePath, unknown);
    ShownStep shown = StepShown(registry, monitors, StepTarget::Current);
    // The time is restored only when it was read before the step.
    if (!unknown) {
        std::error_code ignored;  // at worst the count starts again: no reason to fail the show
        // This writes back the time from before StepShown rewrote the file, so the interval keeps
        // counting from the last real change.
        std::filesystem::last_write_time(statePath, changed, ignored);
    }
    return shown;
}

void SetRotationPaused(Registry& registry, bool paused) {
    const PrefixLock lock;
    RequireRotationOn(registry);
    WritePaused(registry, paused);
}

}  // namespace lumora
