#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

namespace lumora {

// The GIO, GObject and GLib functions the desktop bridge calls. They are reached through
// GioFunctions() rather than linked: loading and relocating GIO and the libraries under it costs
// every start of lumo4 about 3 ms, while most logons (plain X11, sway, LXQt, no desktop) never
// talk to D-Bus or GSettings. A function missing here fails to link, so none is called directly.
#define LUMORA_GIO_FUNCTIONS(X)               \
    X(g_bus_unwatch_name)                     \
    X(g_bus_watch_name_on_connection)         \
    X(g_clear_error)                          \
    X(g_dbus_connection_call_sync)            \
    X(g_dbus_connection_close_sync)           \
    X(g_dbus_connection_new_for_address_sync) \
    X(g_filename_to_uri)                      \
    X(g_free)                                 \
    X(g_main_context_iteration)               \
    X(g_main_context_new)                     \
    X(g_main_context_pop_thread_default)      \
    X(g_main_context_push_thread_default)     \
    X(g_main_context_unref)                   \
    X(g_object_get)                           \
    X(g_object_unref)                         \
    X(g_settings_get_boolean)                 \
    X(g_settings_get_string)                  \
    X(g_settings_new_full)                    \
    X(g_settings_schema_has_key)              \
    X(g_settings_schema_source_get_default)   \
    X(g_settings_schema_source_lookup)        \
    X(g_settings_schema_unref)                \
    X(g_settings_set_boolean)                 \
    X(g_settings_set_string)                  \
    X(g_settings_sync)                        \
    X(g_source_attach)                        \
    X(g_source_destroy)                       \
    X(g_source_set_callback)                  \
    X(g_source_unref)                         \
    X(g_timeout_source_new)                   \
    X(g_type_name)                            \
    X(g_variant_builder_init)                 \
    X(g_variant_get)                          \
    X(g_variant_get_type_string)              \
    X(g_variant_new)                          \
    X(g_variant_ref_sink)                     \
    X(g_variant_type_checked_)                \
    X(g_variant_unref)

struct GioFunctionTable {
#define LUMORA_GIO_MEMBER(name) decltype(&::name) name = nullptr;
    LUMORA_GIO_FUNCTIONS(LUMORA_GIO_MEMBER)
#undef LUMORA_GIO_MEMBER
};

// The functions, GIO loaded at the first call and kept for the process's life (GLib's types and
// threads cannot be unloaded). Error GioMissing naming the library and the loader's reason when
// it or one of the functions cannot be found; the next call tries again.
const GioFunctionTable& GioFunctions();

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const {
        GioFunctions().g_settings_schema_unref(schema);
    }
};
using GSettingsSchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;

// The installed schema `schemaId` (with its parents' sources); null when it is not installed.
GSettingsSchemaPtr LookUpSettingsSchema(const std::string& schemaId);

}  // namespace lumora
