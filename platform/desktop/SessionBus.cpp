#include "platform/desktop/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>

namespace lumora {

namespace {

// Takes the error's message and frees it.
std::string TakeMessage(GError*& error) {
    std::string message = error ? error->message : "";
    GioFunctions().g_clear_error(&error);
    return message;
}

}  // namespace

std::optional<std::string> SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return std::string(address);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) {
        return std::nullopt;
    }
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return std::nullopt;
    }
    std::unique_ptr<gchar, GFree> escaped(
        GioFunctions().g_dbus_address_escape_value(socket.c_str()));
    return "unix:path=" + std::string(escaped.get());
}

GVariantPtr CallOnSessionBus(const SessionBusMethod& method, GVariant* parameters,
                             const GVariantType* replyType, std::optional<Error>& failure) {
    const GioFunctionTable* gio = nullptr;
    try {
        gio = &GioFunctions();
    } catch (const Error& missing) {
        failure = missing;  // as a bus that cannot be reached: the caller decides
        return nullptr;
    }
    // Sunk at once, so that every way out below releases it.
    GVariantPtr owned(parameters ? gio->g_variant_ref_sink(parameters) : nullptr);
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        failure.emplace(ErrorKind::SessionBusMissing);
        return nullptr;
    }
    GError* error = nullptr;
    GObjectPtr<GDBusConnection> bus(gio->g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    if (!bus) {
        failure.emplace(ErrorKind::SessionBusUnreachable, std::vector{TakeMessage(error)});
        return nullptr;
    }
    GVariantPtr reply(gio->g_dbus_connection_call_sync(
        bus.get(), std::string(method.service).c_str(), std::string(method.object).c_str(),
        std::string(method.interface).c_str(), std::string(method.method).c_str(), owned.get(),
        replyType, G_DBUS_CALL_FLAGS_NONE, method.timeoutMilliseconds, nullptr, &error));
    if (!reply) {
        failure.emplace(ErrorKind::SessionBusCallFailed, std::vector{TakeMessage(error)});
    }
    gio->g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    return reply;
}

}  // namespace lumora
