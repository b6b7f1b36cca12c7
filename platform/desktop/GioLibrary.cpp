/*
 * Loads GIO at run time with dlopen and fills a table of function pointers by dlsym, one for each
 * name in LUMORA_GIO_FUNCTIONS. GioFunctions builds that table once behind a function-local
 * static. LookUpSettingsSchema uses the table to find a schema in the default schema source.
 */
#include "platform/desktop/GioLibrary.h"

#include <dlfcn.h>

#include <string>

#include "platform/Error.h"

namespace lumora {
namespace {

// The soname GIO 2 keeps on every distribution; the dependencies it brings (GObject, GLib) are
// searched by dlsym through its handle.
constexpr char kGioLibrary[] = "libgio-2.0.so.0";

// dlerror reports the most recent dlopen or dlsym failure; a null reason becomes an empty text.
[[noreturn]] void FailToLoad() {
    const char* reason = dlerror();
    throw Error(ErrorKind::GioMissing, {kGioLibrary, reason ? reason : ""});
}

GioFunctionTable Load() {
    // RTLD_NOW resolves GIO's symbols at load, so a broken library fails here rather than at a
    // later call; RTLD_LOCAL keeps them out of the global symbol namespace.
    void* library = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        FailToLoad();
    }
    GioFunctionTable table;
#define LUMORA_GIO_RESOLVE(name)                                                \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, #name)); \
    if (table.name == nullptr) {                                                \
        FailToLoad();                                                           \
    }
    LUMORA_GIO_FUNCTIONS(LUMORA_GIO_RESOLVE)
#undef LUMORA_GIO_RESOLVE
    return table;
}

}  // namespace

const GioFunctionTable& GioFunctions() {
    // C++ runs this initialisation once even with concurrent first calls; a throw from Load leaves
    // the static unset.
    static const GioFunctionTable table = Load();
    return table;
}

GSettingsSchemaPtr LookUpSettingsSchema(const std::string& schemaId) {
    const GioFunctionTable& gio = GioFunctions();
    GSettingsSchemaSource* source = gio.g_settings_schema_source_get_default();
    // No default source, as when no schemas are installed at all, is answered the same as a
    // missing schema.
    return GSettingsSchemaPtr(
        source ? gio.g_settings_schema_source_lookup(source, schemaId.c_str(), TRUE) : nullptr);
}

}  // namespace lumora
