/*
 * Sends one Notify call to the freedesktop notification service on the session bus and reports
 * whether a reply of type (u) came back. Any exception on the way, from loading GIO or from the
 * call, turns into false.
 */
#include "platform/desktop/DesktopNotification.h"

#include <string>

#include "platform/desktop/SessionBus.h"

namespace lumora {

bool NotifyDesktop(std::string_view summary, std::string_view body) noexcept {
    try {
        // The copies hold the texts NUL-terminated for the whole call, as g_variant_new reads C
        // strings and a string_view need not end in NUL.
        const std::string summaryText(summary);
        const std::string bodyText(body);
        const GioFunctionTable& gio = GioFunctions();
        // Empty builders stand for the empty action list (as) and the empty hint dictionary
        // (a{sv}); g_variant_new takes them by pointer for those two slots.
        GVariantBuilder actions;
        gio.g_variant_builder_init(&actions, gio.g_variant_type_checked_("as"));
        GVariantBuilder hints;
        gio.g_variant_builder_init(&hints, gio.g_variant_type_checked_("a{sv}"));
        std::optional<Error> failure;
        // The arguments are in Notify's order: application name, replaces-id 0 for a new
        // notification, icon name, summary, body, actions, hints, and expiry -1, which leaves the
        // timeout to the server. A non-null reply is success, and the details in failure are
        // dropped.
        return CallOnSessionBus(
                   {"org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                    "org.freedesktop.Notifications", "Notify"},
                   gio.g_variant_new("(susssasa{sv}i)", "Lumora", 0u, "dialog-warning",
                                     summaryText.c_str(), bodyText.c_str(), &actions, &hints, -1),
                   gio.g_variant_type_checked_("(u)"), failure) != nullptr;
    } catch (...) {
        return false;  // a notification is a courtesy: it never ends the report it belongs to
    }
}

}  // namespace lumora
