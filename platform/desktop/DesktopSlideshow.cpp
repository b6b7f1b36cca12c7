#include "platform/desktop/DesktopSlideshow.h"

#include <memory>
#include <string_view>
#include <utility>

#include "platform/Error.h"
#include "platform/desktop/PlasmaShellBackground.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/XfconfBackground.h"

namespace lumora {
namespace {

constexpr std::string_view kCinnamonEntry = "cinnamon";
constexpr char kCinnamonSchema[] = "org.cinnamon.desktop.background.slideshow";
constexpr char kCinnamonKey[] = "slideshow-enabled";

constexpr std::string_view kXfceEntry = "xfce:";
constexpr std::string_view kXfceCycleProperty = "/backdrop-cycle-enable";

constexpr std::string_view kKdeEntry = "kde:";

// Cinnamon's slideshow settings; nothing when the schema is not installed. Through dconf, only a
// session bus saves a change.
GObjectPtr<GSettings> CinnamonSlideshowSettings() {
    const GioFunctionTable& gio = GioFunctions();
    if (!SessionBusAddress()) {
        return nullptr;
    }
    const GSettingsSchemaPtr schema = LookUpSettingsSchema(kCinnamonSchema);
    if (!schema || !gio.g_settings_schema_has_key(schema.get(), kCinnamonKey)) {
        return nullptr;
    }
    return GObjectPtr<GSettings>(gio.g_settings_new_full(schema.get(), nullptr, nullptr));
}

// Sets the slideshow on or off when `from` is what it is now; whether it did.
bool SwitchCinnamonSlideshow(bool from) {
    const GioFunctionTable& gio = GioFunctions();
    const GObjectPtr<GSettings> settings = CinnamonSlideshowSettings();
    if (!settings || (gio.g_settings_get_boolean(settings.get(), kCinnamonKey) != FALSE) != from) {
        return false;
    }
    const bool set = gio.g_settings_set_boolean(settings.get(), kCinnamonKey, from ? FALSE : TRUE);
    gio.g_settings_sync();
    return set;
}

// xfconf-query on the desktop's channel; its output, or nothing when it failed. A property that
// cannot be read is passed over, not the others with it.
std::optional<std::string> QueryXfconf(std::vector<std::string> arguments) {
    try {
        return RunXfconfQuery(std::move(arguments)).output;
    } catch (const Error&) {
        return std::nullopt;
    }
}

void SetXfceCycling(const std::string& property, bool on) {
    QueryXfconf({"-p", property, "-n", "-t", "bool", "-s", on ? "true" : "false"});
}

// Every backdrop that cycles its pictures, switched off.
std::vector<std::string> SwitchOffXfceCycling() {
    std::vector<std::string> entries;
    const std::optional<std::string> properties = QueryXfconf({"-l"});
    if (!properties) {
        return entries;
    }
    std::string_view list = *properties;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        const std::string property(list.substr(0, end));
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (!property.starts_with("/backdrop/") || !property.ends_with(kXfceCycleProperty)) {
            continue;
        }
        const std::optional<std::string> value = QueryXfconf({"-p", property});
        if (value && value->starts_with("true")) {
            SetXfceCycling(property, false);
            entries.push_back(std::string(kXfceEntry) + property);
        }
    }
    return entries;
}

}  // namespace

std::vector<std::string> SwitchOffDesktopSlideshows(const DetectedDesktop& desktop) {
    try {
        switch (desktop.kind) {
            case DesktopKind::Cinnamon:
                if (SwitchCinnamonSlideshow(true)) {
                    return {std::string(kCinnamonEntry)};
                }
                break;
            case DesktopKind::Xfce:
                return SwitchOffXfceCycling();
            case DesktopKind::Kde: {
                std::vector<std::string> entries;
                for (const std::string& id : SwitchPlasmaSlideshowsOff()) {
                    entries.push_back(std::string(kKdeEntry) + id);
                }
                return entries;
            }
            default:
                break;
        }
    } catch (const Error&) {
        // GIO missing, or plasmashell not running: the desktop cannot be asked, and has no
        // slideshow Lumora could switch off.
    }
    return {};
}

void RestoreDesktopSlideshows(const std::vector<std::string>& entries) {
    std::vector<std::string> plasmaDesktops;
    for (const std::string& entry : entries) {
        if (entry.starts_with(kKdeEntry)) {
            plasmaDesktops.push_back(entry.substr(kKdeEntry.size()));
        }
    }
    try {
        SwitchPlasmaSlideshowsOn(plasmaDesktops);
    } catch (const Error&) {
        // As below: plasmashell not reachable keeps what it has.
    }
    for (const std::string& entry : entries) {
        try {
            if (entry == kCinnamonEntry) {
                SwitchCinnamonSlideshow(false);
            } else if (entry.starts_with(kXfceEntry)) {
                SetXfceCycling(entry.substr(kXfceEntry.size()), true);
            }
        } catch (const Error&) {
            // As for switching off: a desktop that cannot be reached keeps what it has.
        }
    }
}

}  // namespace lumora
