#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/PictureSize.h"
#include "platform/DesktopValues.h"
#include "platform/Registry.h"

namespace lumora {

// Keys the two programs share, below their roots.
inline constexpr std::string_view kCurrentVersionKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr std::string_view kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kVendorKey = "\\Software\\Brenvik";
inline constexpr std::string_view kLumoraKey = "\\Software\\Brenvik\\Lumora";
inline constexpr std::string_view kApplierRunValue = "Lumo4.exe";

// "SystemRoot" of HKLM kCurrentVersionKey; when the key or value is missing, the platform's
// FallbackWindowsDirectory() (empty on the Linux stand-in).
std::string ReadWindowsDirectory(const Registry& registry);

// <Windows directory>/System/LumoraPics.ini and <Windows directory>/System/Lumora.ini. An empty
// Windows directory gives /System/... as on Windows it gave \System\ of the current drive.
std::filesystem::path ScheduleFilePath(std::string_view windowsDirectory);
std::filesystem::path StateFilePath(std::string_view windowsDirectory);

// The values of HKLM kLumoraKey, each named once. Enable remembers every one of kLumoraValues
// before it writes, so that a failure puts each back: a new stored value is its name here and its
// entry in the list.
inline constexpr std::string_view kStoredWidthValue = "Resolution1";
inline constexpr std::string_view kStoredHeightValue = "Resolution2";
// Minutes between changes while the session lasts; absent or "0": a change at logon only.
inline constexpr std::string_view kIntervalValue = "Interval";
// "1" while the user holds the picture: neither a logon nor the timer changes it.
inline constexpr std::string_view kPausedValue = "Paused";
// "1" when every monitor shows a picture of its own from the list; absent: one picture for all.
inline constexpr std::string_view kPerMonitorValue = "PerMonitor";
// "1" when the lock screen shows the primary monitor's picture too; absent: the user's own.
inline constexpr std::string_view kLockScreenValue = "LockScreen";
// The desktop's own slideshows Enable switched off, for Disable to switch back on: their entries
// (platform/desktop/DesktopSlideshow.h) joined by "|"; absent when Enable switched none off.
inline constexpr std::string_view kDesktopSlideshowsValue = "DesktopSlideshows";
inline constexpr std::array kLumoraValues{
    kStoredWidthValue, kStoredHeightValue, kIntervalValue,         kPausedValue,
    kPerMonitorValue,  kLockScreenValue,   kDesktopSlideshowsValue};

// The longest interval the options offer and the value may hold: a day.
inline constexpr std::int32_t kLongestIntervalMinutes = 1440;

// kStoredWidthValue and kStoredHeightValue, as decimal texts; the key is created.
void WriteStoredResolution(Registry& registry, std::int32_t width, std::int32_t height);

// Reads both values as whole decimal numbers. Error naming the value when either is missing,
// empty or not a whole number.
PictureSize ReadStoredResolution(const Registry& registry);

// kIntervalValue in minutes, 0 when absent, empty or "0". Error naming the value when it is not a
// whole number from 0 to kLongestIntervalMinutes.
std::int32_t ReadIntervalMinutes(const Registry& registry);
// Writes `minutes` (1 to kLongestIntervalMinutes), or removes the value for 0 (at logon only).
void WriteIntervalMinutes(Registry& registry, std::int32_t minutes);

// kDesktopSlideshowsValue's entries, none when it is absent or empty.
std::vector<std::string> ReadSwitchedOffSlideshows(const Registry& registry);
// Writes the entries, or removes the value when there are none.
void WriteSwitchedOffSlideshows(Registry& registry, const std::vector<std::string>& entries);
// Adds the entries not remembered yet to kDesktopSlideshowsValue.
void RememberSwitchedOffSlideshows(Registry& registry, const std::vector<std::string>& entries);

// kPausedValue, kPerMonitorValue and kLockScreenValue are switches: true for "1", false when
// absent, empty or "0". Error naming the value otherwise. Writing one writes "1", or removes the
// value for false.
bool ReadPaused(const Registry& registry);
void WritePaused(Registry& registry, bool paused);
bool ReadPerMonitor(const Registry& registry);
void WritePerMonitor(Registry& registry, bool perMonitor);
bool ReadLockScreen(const Registry& registry);
void WriteLockScreen(Registry& registry, bool lockScreen);

}  // namespace lumora
