/*
 * Writes a wallpaper choice into the GSettings schema that schema_ names. It looks up the schema,
 * refuses to go on when dconf would silently drop the write, then sets the URI keys, the path key
 * and the placement option, and syncs. Keys that are empty or absent from the schema are skipped,
 * so one routine serves schemas that have only some of them. Every failure throws Error whose text
 * names the desktop and the schema.
 */
#include "platform/GSettingsBackground.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Error.h"

namespace lumora {
namespace {

// Deleters that let unique_ptr release GLib objects, schemas and memory with GLib's own calls.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// Centred, and any value not listed, gives "centered".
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

bool SessionBusReachable() {
    // A non-empty address is taken as reachable without connecting to it.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return true;
    }
    // Where systemd and dbus-broker put the session bus when the address is not exported.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // Only a socket at $XDG_RUNTIME_DIR/bus counts; a plain file there does not.
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
           S_ISSOCK(info.st_mode);
}

}  // namespace

void GSettingsBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    const std::string where = "в настройках " + std::string(schema_.desktopName) + " (" +
                              std::string(schema_.schemaId) + ")";
    const auto fail = [&](const std::string& reason) {
        throw Error("Не удаётся сохранить обои " + where + ": " + reason);
    };
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // The lookup is recursive, so parent sources are searched too; the result is null when the
    // schema is not installed or there is no default source.
    std::unique_ptr<GSettingsSchema, SchemaUnref> schema(
        source
            ? g_settings_schema_source_lookup(source, std::string(schema_.schemaId).c_str(), TRUE)
            : nullptr);
    if (!schema) {
        fail("в системе нет этой схемы GSettings");
    }
    GObjectPtr<GSettings> settings(g_settings_new_full(schema.get(), nullptr, nullptr));

    // dconf without a session bus accepts every change and saves none of it.
    GSettingsBackend* backend = nullptr;
    // g_object_get hands back a reference of its own, adopted by ownedBackend so that it is
    // released.
    g_object_get(settings.get(), "backend", &backend, nullptr);
    GObjectPtr<GSettingsBackend> ownedBackend(backend);
    if (backend && std::string_view(G_OBJECT_TYPE_NAME(backend)) == "DConfSettingsBackend" &&
        !SessionBusReachable()) {
        fail(
            "нет сеансовой шины D-Bus (не задан DBUS_SESSION_BUS_ADDRESS), без неё dconf ничего "
            "не запишет");
    }

    const auto set = [&](std::string_view key, const std::string& value) {
        // A key missing from this schema is skipped instead of being set, since setting an unknown
        // key would abort the program.
        if (key.empty() || !g_settings_schema_has_key(schema.get(), std::string(key).c_str())) {
            return;
        }
        // False when the key cannot be written, for example when it is locked down.
        if (!g_settings_set_string(settings.get(), std::string(key).c_str(), value.c_str())) {
            fail("ключ \"" + std::string(key) + "\" закрыт для записи");
        }
    };
    const std::string path = picture.string();
    if (!schema_.uriKey.empty()) {
        GError* error = nullptr;
        // The path becomes a file URI; on failure GLib's message, if any, is kept as the reason
        // before the error is freed.
        std::unique_ptr<gchar, GFree> uri(g_filename_to_uri(path.c_str(), nullptr, &error));
        if (!uri) {
            const std::string reason = error ? error->message : "";
            g_clear_error(&error);
            fail("путь \"" + path + "\" не переводится в URI: " + reason);
        }
        set(schema_.uriKey, uri.get());
        set(schema_.darkUriKey, uri.get());
    }
    set(schema_.pathKey, path);
    set(schema_.optionsKey, std::string(OptionFor(placement)));
    // Blocks until the queued writes have reached the backend, so they are not lost when the
    // process ends soon after.
    g_settings_sync();
}

}  // namespace lumora
