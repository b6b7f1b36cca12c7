/*
 * Gathers the rotation's status from the registry, the state file and the schedule without writing
 * anything, and turns it into fixed English lines. ReadRotationStatus returns the defaults when
 * there is no state file. Otherwise it reads the settings and the active line, then looks up
 * schedule entries for the active line and for each monitor record. NextTimedChange adds the
 * interval to the last change, and FormatRotationStatus uses it only when not paused.
 */
#include "rotation/RotationStatus.h"

#include <ctime>
#include <filesystem>

#include "common/TextLineReader.h"
#include "common/TextLines.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"
#include "rotation/ManualSteps.h"
#include "rotation/MonitorPictures.h"
#include "rotation/ScheduleOrder.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"

namespace lumora {

namespace {

ScheduleEntry EntryAt(TextLineReader& schedule, std::int32_t line,
                      const std::filesystem::path& schedulePath, std::size_t lineCount) {
    // Schedule lines are numbered from 1; a line below 1 is never passed to the reader, and a line
    // past the end returns nothing from it.
    const auto text = line < 1 ? std::nullopt : schedule.Line(static_cast<std::size_t>(line));
    if (!text) {
        throw Error(ErrorKind::ScheduleLineMissing,
                    {std::to_string(line), ShownPath(schedulePath), std::to_string(lineCount)});
    }
    // Errors from parsing the entry's text are passed on unchanged.
    return ParseScheduleLine(*text);
}

std::string TimeText(std::chrono::system_clock::time_point moment,
                     std::tm (*localTime)(std::time_t)) {
    const std::tm local = localTime(std::chrono::system_clock::to_time_t(moment));
    char text[64];
    // strftime returns the number of characters written, 0 if they did not fit; the format needs
    // 16, well within the 64-byte buffer.
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local));
}

}  // namespace

RotationStatus ReadRotationStatus(const Registry& registry) {
    RotationStatus status;
    const std::string windowsDirectory = ReadWindowsDirectory(registry);
    const std::filesystem::path statePath = StateFilePath(windowsDirectory);
    if (!FileExists(statePath)) {
        // The rotation is off: `on` stays false and every other field keeps its default.
        return status;
    }
    status.on = true;
    status.paused = ReadPaused(registry);
    status.intervalMinutes = ReadIntervalMinutes(registry);
    // This checks for the state file again and may throw StateFileDamaged before the schedule is
    // opened.
    const std::int32_t active = ReadActiveLine(registry);
    const std::filesystem::path schedulePath = ScheduleFilePath(windowsDirectory);
    TextLineReader schedule(schedulePath);
    // The count is only used in error messages.
    const std::size_t lineCount = schedule.LineCount();
    status.next = EntryAt(schedule, active, schedulePath, lineCount);
    const std::vector<MonitorShown> shown =
        MonitorRecordsOf(LoadTextLines(statePath, kStateFileByteLimit), statePath);
    for (const MonitorShown& monitor : shown) {
        // Each monitor record's line must exist in the schedule, or ScheduleLineMissing ends the
        // whole read.
        status.monitorPictures.push_back(EntryAt(schedule, monitor.line, schedulePath, lineCount));
    }
    status.perMonitor = ReadPerMonitor(registry);
    // With no monitor records, the current picture is the schedule line LineBefore gives for the
    // active one; otherwise it is the first record's, the primary monitor's in picture order.
    status.current = status.monitorPictures.empty()
                         ? EntryAt(schedule, LineBefore(active, schedule), schedulePath, lineCount)
                         : status.monitorPictures.front();
    // This is nullopt when the state file's time cannot be read, which NextTimedChange treats as
    // no timed change.
    status.lastChange = LastPictureChange(statePath);
    return status;
}

std::optional<std::chrono::system_clock::time_point> NextTimedChange(const RotationStatus& status) {
    // An interval of 0 or less means changes at logon only.
    if (!status.on || status.paused || status.intervalMinutes <= 0 || !status.lastChange) {
        return std::nullopt;
    }
    // For example, a 30-minute interval gives the moment 30 minutes after the state file's last
    // write.
    return *status.lastChange + std::chrono::minutes(status.intervalMinutes);
}

std::vector<std::string> FormatRotationStatus(const RotationStatus& status,
                                              std::tm (*localTime)(std::time_t)) {
    // With the rotation off, this single line is the whole output.
    std::vector<std::string> lines{std::string("rotation: ") + (status.on ? "on" : "off")};
    if (!status.on) {
        return lines;
    }
    lines.push_back(std::string("paused: ") + (status.paused ? "yes" : "no"));
    // The picture, placement and next lines are left out when their entries are absent.
    if (status.current) {
        lines.push_back("picture: " + status.current->path);
        lines.push_back("placement: " + status.current->letter);
    }
    if (status.next) {
        lines.push_back("next: " + status.next->path);
    }
    lines.push_back("interval: " + (status.intervalMinutes > 0
                                        ? std::to_string(status.intervalMinutes)
                                        : std::string("at logon")));
    std::string nextChange = "at next logon";
    // Paused takes precedence; otherwise a timed moment if there is one, else "at next logon",
    // which also covers an interval whose last change time could not be read.
    if (status.paused) {
        nextChange = "none while paused";
    } else if (const auto moment = NextTimedChange(status)) {
        nextChange = TimeText(*moment, localTime);
    }
    lines.push_back("next change: " + nextChange);
    lines.push_back(std::string("monitors: ") +
                    (status.perMonitor ? "a picture each" : "one picture for all"));
    for (std::size_t index = 0; index < status.monitorPictures.size(); ++index) {
        // Monitors are numbered from 1 in picture order, matching the order of monitorPictures.
        const std::string monitor = "monitor " + std::to_string(index + 1);
        lines.push_back(monitor + ": " + status.monitorPictures[index].path);
        lines.push_back(monitor + " placement: " + status.monitorPictures[index].letter);
    }
    return lines;
}

}  // namespace lumora
