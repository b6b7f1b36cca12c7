#include "platform/desktop/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace lumora {

namespace {

// Takes the error's message and frees it.
std::string TakeMessage(GError*& error) {
    std::string message = error ? error->message : "";
    GioFunctions().g_clear_error(&error);
    return message;
}

// A connection of its own to the session bus; null with the reason in `failure` when there is
// none or it cannot be reached.
GObjectPtr<GDBusConnection> ConnectToSessionBus(const GioFunctionTable& gio,
                                                std::optional<Error>& failure) {
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        failure.emplace(ErrorKind::SessionBusMissing);
        return nullptr;
    }
    GError* error = nullptr;
    GObjectPtr<GDBusConnection> bus(gio.g_dbus_connection_new_for_address_sync(
        address->c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error));
    if (!bus) {
        failure.emplace(ErrorKind::SessionBusUnreachable, std::vector{TakeMessage(error)});
    }
    return bus;
}

// What the name watch and the timer tell the waiting loop.
struct NameWatchState {
    bool owned = false;
    bool timedOut = false;
};

void NameAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer state) {
    static_cast<NameWatchState*>(state)->owned = true;
}

gboolean WaitEnded(gpointer state) {
    static_cast<NameWatchState*>(state)->timedOut = true;
    return G_SOURCE_REMOVE;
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
    // Escaped as D-Bus addresses are: every byte but [-0-9A-Za-z_/.\\] as %XX.
    std::string address = "unix:path=";
    for (const char c : socket) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            std::string_view("-_/.\\").find(c) != std::string_view::npos) {
            address += c;
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xF];
        }
    }
    return address;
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
    GObjectPtr<GDBusConnection> bus = ConnectToSessionBus(*gio, failure);
    if (!bus) {
        return nullptr;
    }
    GError* error = nullptr;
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

BusNameWait AwaitSessionBusName(std::string_view name, std::chrono::milliseconds bound) {
    const GioFunctionTable* gio = nullptr;
    try {
        gio = &GioFunctions();
    } catch (const Error&) {
        return BusNameWait::BusUnreachable;
    }
    std::optional<Error> failure;
    GObjectPtr<GDBusConnection> bus = ConnectToSessionBus(*gio, failure);
    if (!bus) {
        return BusNameWait::BusUnreachable;
    }
    // The watch's answers come to a context of this wait's own, so nothing else of the process
    // runs meanwhile. The watch asks for the name's owner after subscribing to its changes: an
    // owner that comes between the two is not missed.
    GMainContext* context = gio->g_main_context_new();
    gio->g_main_context_push_thread_default(context);
    NameWatchState state;
    const guint watch = gio->g_bus_watch_name_on_connection(bus.get(), std::string(name).c_str(),
                                                            G_BUS_NAME_WATCHER_FLAGS_AUTO_START,
                                                            NameAppeared, nullptr, &state, nullptr);
    GSource* timer = gio->g_timeout_source_new(static_cast<guint>(bound.count()));
    gio->g_source_set_callback(timer, WaitEnded, &state, nullptr);
    gio->g_source_attach(timer, context);
    while (!state.owned && !state.timedOut) {
        gio->g_main_context_iteration(context, TRUE);
    }
    gio->g_source_destroy(timer);
    gio->g_source_unref(timer);
    gio->g_bus_unwatch_name(watch);
    // What the unwatching left for the context (the subscription's release) runs before it goes.
    while (gio->g_main_context_iteration(context, FALSE)) {
    }
    gio->g_main_context_pop_thread_default(context);
    gio->g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
    gio->g_main_context_unref(context);
    return state.owned ? BusNameWait::Owned : BusNameWait::TimedOut;
}

}  // namespace lumora
