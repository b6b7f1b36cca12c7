/*
 * Sends one desktop notification over the D-Bus session bus with GLib's GDBus: it opens a
 * connection of its own to the exported bus address, calls the freedesktop Notify method
 * synchronously, and closes that connection whatever the answer. It returns true only when the
 * call got a reply, and errors are cleared rather than reported.
 */
#include "platform/DesktopNotification.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace lumora {

bool NotifyDesktop(std::string_view summary, std::string_view body) noexcept {
    // Without an exported address GLib would start a bus of its own from the X display, where no
    // notification service listens.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) {
        return false;
    }
    GError* error = nullptr;
    // The message-bus flag registers this connection with the bus, so the call can be routed to
    // the named notification service.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    const std::string summaryText(summary);
    const std::string bodyText(body);
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, icon
    // name, summary, body, no actions, no hints, and expire timeout -1, which leaves expiry to the
    // server; the call waits at most 10000 ms.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", "Lumora", 0u, "dialog-warning", summaryText.c_str(),
                      bodyText.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    const bool shown = reply != nullptr;
    if (reply) {
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return shown;
}

}  // namespace lumora
