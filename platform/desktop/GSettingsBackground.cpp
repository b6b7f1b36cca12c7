/*
 * Writes a picture into a GSettings desktop's background keys and checks that the writes were
 * kept. Show maps the placement to a picture-options value and hands the path straight to SetKeys.
 * ShowOnMonitors first composes one image of the whole monitor layout, writes it as a bitmap
 * snapshot and passes that with "spanned". SetKeys refuses a missing schema or a dconf backend
 * with no session bus, writes only the keys the schema entry names and the installed schema has,
 * syncs, then reads every written key back.
 */
#include "platform/desktop/GSettingsBackground.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/SpannedImage.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

// Centred, and any value the switch does not name, ends up as "centered".
std::string_view OptionFor(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return "wallpaper";
        case WallpaperPlacement::Stretched:
            return "stretched";
        case WallpaperPlacement::Centred:
            break;
    }
    return "centered";
}

}  // namespace

void GSettingsBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    SetKeys(picture, OptionFor(placement));
}

void GSettingsBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    // Composed before the desktop is touched: a bad picture leaves it as it was.
    const ScreenImage spanned = ComposeSpannedImage(monitors, services_.paint);
    WallpaperSnapshot snapshot(
        ".bmp", [&](const std::filesystem::path& path) { services_.writeBitmap(path, spanned); });
    SetKeys(snapshot.Path(), "spanned");
    // Reached only when SetKeys did not throw.
    snapshot.Keep();
}

void GSettingsBackground::SetKeys(const std::filesystem::path& picture, std::string_view options) {
    const GioFunctionTable& gio = GioFunctions();
    // Every failure is wrapped with the desktop's name and schema id, so the reason says which
    // desktop refused.
    const auto fail = [&](const Error& reason) {
        throw Error(ErrorKind::GSettingsFailed,
                    {std::string(schema_.desktopName), std::string(schema_.schemaId)}, reason);
    };
    const GSettingsSchemaPtr schema = LookUpSettingsSchema(std::string(schema_.schemaId));
    if (!schema) {
        fail(Error(ErrorKind::GSettingsSchemaMissing));
    }
    GObjectPtr<GSettings> settings(gio.g_settings_new_full(schema.get(), nullptr, nullptr));

    // dconf without a session bus accepts every change and saves none of it.
    GSettingsBackend* backend = nullptr;
    // g_object_get hands back a reference to the backend object; ownedBackend releases it when
    // SetKeys ends, on a throw too.
    gio.g_object_get(settings.get(), "backend", &backend, nullptr);
    GObjectPtr<GSettingsBackend> ownedBackend(backend);
    // Only a dconf backend needs the bus: a backend of any other type passes this check even
    // without one.
    if (backend &&
        std::string_view(gio.g_type_name(G_OBJECT_TYPE(backend))) == "DConfSettingsBackend" &&
        !SessionBusAddress()) {
        fail(Error(ErrorKind::GSettingsDconfWithoutBus));
    }

    std::vector<std::pair<std::string, std::string>> written;
    // A key the schema entry leaves empty, or the installed schema lacks, is skipped without
    // error, so GNOME gets no path key and Cinnamon no dark URI key. Only keys actually set are
    // recorded for the read-back.
    const auto set = [&](std::string_view key, const std::string& value) {
        if (key.empty() || !gio.g_settings_schema_has_key(schema.get(), std::string(key).c_str())) {
            return;
        }
        if (!gio.g_settings_set_string(settings.get(), std::string(key).c_str(), value.c_str())) {
            fail(Error(ErrorKind::GSettingsKeyNotWritable, {std::string(key)}));
        }
        written.emplace_back(key, value);
    };
    const std::string path = picture.string();
    if (!schema_.uriKey.empty()) {
        GError* error = nullptr;
        std::unique_ptr<gchar, GFree> uri(gio.g_filename_to_uri(path.c_str(), nullptr, &error));
        if (!uri) {
            const std::string reason = error ? error->message : "";
            gio.g_clear_error(&error);
            fail(Error(ErrorKind::GSettingsPathNotUri, {path, reason}));
        }
        set(schema_.uriKey, uri.get());
        set(schema_.darkUriKey, uri.get());
    }
    set(schema_.pathKey, path);
    set(schema_.optionsKey, std::string(options));
    // Waits for the backend to finish the pending writes, so the read-back sees their outcome.
    gio.g_settings_sync();
    // Read back once every write was answered: a write dconf's service did not take (it is not
    // running, say) is dropped again, and the key reads what it read before.
    for (const auto& [key, value] : written) {
        std::unique_ptr<gchar, GFree> kept(gio.g_settings_get_string(settings.get(), key.c_str()));
        // A null or different value fails with the key and what it reads now, an empty text for
        // null.
        if (!kept || value != kept.get()) {
            fail(Error(ErrorKind::DesktopSettingNotKept, {key, kept ? kept.get() : ""}));
        }
    }
}

}  // namespace lumora
