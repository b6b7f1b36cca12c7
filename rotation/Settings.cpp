#include "rotation/Settings.h"

#include <string>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IntegerText.h"
#include "platform/RegistryNames.h"
#include "platform/WindowsDirectory.h"

namespace lumora {

namespace {

constexpr std::string_view kSystemRootValue = "SystemRoot";

std::filesystem::path SystemFile(std::string_view windowsDirectory, std::string_view name) {
    // Joined as text: an empty Windows directory must give "/System/...", not a relative path.
    // The platform's own separators, for the names in messages.
    return PathFromUtf8(std::string(windowsDirectory) + "/System/" + std::string(name))
        .make_preferred();
}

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

}  // namespace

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

}  // namespace lumora
