/*
 * Reads and writes the settings kept as text values under kLumoraKey in HKLM, and builds the paths
 * of the state and schedule files from the Windows directory. For the interval, the switches and
 * the slideshow list, absence is the default: writing 0, false or no entries deletes the value
 * instead of storing it, and the readers turn absent or empty text back into that default. Parse
 * and range failures come back as SettingInvalid or SettingMissing, naming the value and the full
 * key, with the cause attached.
 */
#include "rotation/Settings.h"

#include <algorithm>
#include <string>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IntegerText.h"
#include "platform/RegistryNames.h"
#include "platform/WindowsDirectory.h"

namespace lumora {

namespace {

constexpr std::string_view kSystemRootValue = "SystemRoot";

// For example, "C:\Windows" and "Lumora.ini" give "C:\Windows/System/Lumora.ini", whose slashes
// make_preferred turns into backslashes on Windows.
std::filesystem::path SystemFile(std::string_view windowsDirectory, std::string_view name) {
    // Joined as text: an empty Windows directory must give "/System/...", not a relative path.
    // The platform's own separators, for the names in messages.
    return PathFromUtf8(std::string(windowsDirectory) + "/System/" + std::string(name))
        .make_preferred();
}

// A missing value is parsed as empty text; when the parse throws, the catch tells the cases apart:
// no value at all gives SettingMissing, while text that is present but unparsable gives
// SettingInvalid carrying the parse error.
std::int32_t ReadStoredSide(const Registry& registry, std::string_view name) {
    const auto text = registry.ReadString(RegistryRoot::LocalMachine, kLumoraKey, name);
    try {
        return ParseInt32(text.value_or(""));
    } catch (const Error& error) {
        const std::vector<std::string> arguments = {
            std::string(name), FullRegistryKeyName(RegistryRoot::LocalMachine, kLumoraKey)};
        if (!text) {
            throw Error(ErrorKind::SettingMissing, arguments);
        }
        throw Error(ErrorKind::SettingInvalid, arguments, error);
    }
}

// Marked noreturn so that callers such as ReadSwitch may end on this call without a return
// statement.
[[noreturn]] void ThrowInvalidValue(std::string_view name, const Error& cause) {
    throw Error(ErrorKind::SettingInvalid,
                {std::string(name), FullRegistryKeyName(RegistryRoot::LocalMachine, kLumoraKey)},
                cause);
}

}  // namespace

// Only an absent value falls back; a present but empty value is returned as it is, and SystemFile
// then yields "/System/..." paths.
std::string ReadWindowsDirectory(const Registry& registry) {
    if (auto value =
            registry.ReadString(RegistryRoot::LocalMachine, kCurrentVersionKey, kSystemRootValue)) {
        return *value;
    }
    return FallbackWindowsDirectory();
}

std::filesystem::path ScheduleFilePath(std::string_view windowsDirectory) {
    return SystemFile(windowsDirectory, "LumoraPics.ini");
}

std::filesystem::path StateFilePath(std::string_view windowsDirectory) {
    return SystemFile(windowsDirectory, "Lumora.ini");
}

// The width is written before the height, so a failure on the second write leaves the new width
// beside the old height.
void WriteStoredResolution(Registry& registry, std::int32_t width, std::int32_t height) {
    registry.CreateKey(RegistryRoot::LocalMachine, kLumoraKey);
    registry.WriteString(RegistryRoot::LocalMachine, kLumoraKey, kStoredWidthValue,
                         std::to_string(width));
    registry.WriteString(RegistryRoot::LocalMachine, kLumoraKey, kStoredHeightValue,
                         std::to_string(height));
}

PictureSize ReadStoredResolution(const Registry& registry) {
    return {ReadStoredSide(registry, kStoredWidthValue),
            ReadStoredSide(registry, kStoredHeightValue)};
}

// Empty text is taken as 0 before parsing. "1441" parses but lies above kLongestIntervalMinutes,
// so it throws IntegerOutsideRange wrapped in SettingInvalid; "-5" does the same.
std::int32_t ReadIntervalMinutes(const Registry& registry) {
    const auto text = registry.ReadString(RegistryRoot::LocalMachine, kLumoraKey, kIntervalValue);
    if (!text || text->empty()) {
        return 0;
    }
    std::int32_t minutes = 0;
    try {
        minutes = ParseInt32(*text);
    } catch (const Error& error) {
        ThrowInvalidValue(kIntervalValue, error);
    }
    if (minutes < 0 || minutes > kLongestIntervalMinutes) {
        ThrowInvalidValue(kIntervalValue,
                          Error(ErrorKind::IntegerOutsideRange,
                                {*text, "0", std::to_string(kLongestIntervalMinutes)}));
    }
    return minutes;
}

// 0 deletes the value, which ReadIntervalMinutes reads back as 0; no range check is made here.
void WriteIntervalMinutes(Registry& registry, std::int32_t minutes) {
    if (minutes == 0) {
        registry.DeleteValue(RegistryRoot::LocalMachine, kLumoraKey, kIntervalValue);
        return;
    }
    registry.CreateKey(RegistryRoot::LocalMachine, kLumoraKey);
    registry.WriteString(RegistryRoot::LocalMachine, kLumoraKey, kIntervalValue,
                         std::to_string(minutes));
}

namespace {

// Only the exact text "1" is true, so "true" or " 1" throws. The function never runs off its end,
// because ThrowInvalidValue does not return.
bool ReadSwitch(const Registry& registry, std::string_view name) {
    const auto text = registry.ReadString(RegistryRoot::LocalMachine, kLumoraKey, name);
    if (!text || text->empty() || *text == "0") {
        return false;
    }
    if (*text == "1") {
        return true;
    }
    ThrowInvalidValue(name, Error(ErrorKind::IntegerOutsideRange, {*text, "0", "1"}));
}

void WriteSwitch(Registry& registry, std::string_view name, bool on) {
    if (!on) {
        registry.DeleteValue(RegistryRoot::LocalMachine, kLumoraKey, name);
        return;
    }
    registry.CreateKey(RegistryRoot::LocalMachine, kLumoraKey);
    registry.WriteString(RegistryRoot::LocalMachine, kLumoraKey, name, "1");
}

}  // namespace

bool ReadPaused(const Registry& registry) {
    return ReadSwitch(registry, kPausedValue);
}

void WritePaused(Registry& registry, bool paused) {
    WriteSwitch(registry, kPausedValue, paused);
}

bool ReadPerMonitor(const Registry& registry) {
    return ReadSwitch(registry, kPerMonitorValue);
}

void WritePerMonitor(Registry& registry, bool perMonitor) {
    WriteSwitch(registry, kPerMonitorValue, perMonitor);
}

bool ReadLockScreen(const Registry& registry) {
    return ReadSwitch(registry, kLockScreenValue);
}

void WriteLockScreen(Registry& registry, bool lockScreen) {
    WriteSwitch(registry, kLockScreenValue, lockScreen);
}

namespace {

// Entries are xfconf property names and the like, which never hold it.
constexpr char kSlideshowSeparator = '|';

}  // namespace

// Splits on '|' and drops empty pieces. Trace for "a||b|": "a" is taken and the rest becomes
// "|b|"; the empty piece is skipped, leaving "b|"; "b" is taken, and the loop stops on the empty
// rest.
std::vector<std::string> ReadSwitchedOffSlideshows(const Registry& registry) {
    const auto text =
        registry.ReadString(RegistryRoot::LocalMachine, kLumoraKey, kDesktopSlideshowsValue);
    const std::string all = text.value_or("");
    std::vector<std::string> entries;
    std::string_view rest = all;
    while (!rest.empty()) {
        const std::size_t end = rest.find(kSlideshowSeparator);
        if (end != 0) {
            entries.emplace_back(rest.substr(0, end));
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return entries;
}

// Nothing empty is stored: with no entries the value is deleted, which the reader returns as none.
void WriteSwitchedOffSlideshows(Registry& registry, const std::vector<std::string>& entries) {
    if (entries.empty()) {
        registry.DeleteValue(RegistryRoot::LocalMachine, kLumoraKey, kDesktopSlideshowsValue);
        return;
    }
    std::string text;
    for (const std::string& entry : entries) {
        text += (text.empty() ? "" : std::string(1, kSlideshowSeparator)) + entry;
    }
    registry.CreateKey(RegistryRoot::LocalMachine, kLumoraKey);
    registry.WriteString(RegistryRoot::LocalMachine, kLumoraKey, kDesktopSlideshowsValue, text);
}

// Appends the new entries after the remembered ones, in order and each once: remembered {a} with
// entries {b, a, b} gives {a, b}.
void RememberSwitchedOffSlideshows(Registry& registry, const std::vector<std::string>& entries) {
    std::vector<std::string> remembered = ReadSwitchedOffSlideshows(registry);
    for (const std::string& entry : entries) {
        if (std::find(remembered.begin(), remembered.end(), entry) == remembered.end()) {
            remembered.push_back(entry);
        }
    }
    WriteSwitchedOffSlideshows(registry, remembered);
}

}  // namespace lumora
