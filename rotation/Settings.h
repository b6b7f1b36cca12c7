#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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
inline constexpr std::array kLumoraValues{kStoredWidthValue, kStoredHeightValue};

// kStoredWidthValue and kStoredHeightValue, as decimal texts; the key is created.
void WriteStoredResolution(Registry& registry, std::int32_t width, std::int32_t height);

// Reads both values as whole decimal numbers. Error naming the value when either is missing,
// empty or not a whole number.
PictureSize ReadStoredResolution(const Registry& registry);

}  // namespace lumora
