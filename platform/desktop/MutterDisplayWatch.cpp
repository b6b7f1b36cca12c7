#include "platform/desktop/MutterDisplayWatch.h"

#include <sys/eventfd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/OwnedDescriptor.h"
#include "platform/desktop/SessionBus.h"

namespace lumora {
namespace {

constexpr char kDisplayConfig[] = "org.gnome.Mutter.DisplayConfig";

// What the bus tells, only what was asked for (the match rules below).
constexpr std::string_view kMatchRules[] = {
    "type='signal',sender='org.gnome.Mutter.DisplayConfig',"
    "interface='org.gnome.Mutter.DisplayConfig',member='MonitorsChanged'",
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.gnome.Mutter.DisplayConfig'",
};

std::string TakeMessage(GError*& error) {
    std::string message = error ? error->message : "";
    GioFunctions().g_clear_error(&error);
    return message;
}

// Shared with GDBus's thread, which calls the filter for every message that arrives.
struct Heard {
    OwnedDescriptor wake{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::atomic<bool> layoutChanged{false};
    std::atomic<bool> mutterLeft{false};
};

GDBusMessage* Listen(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    const GioFunctionTable& gio = GioFunctions();
    if (!incoming || gio.g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_SIGNAL) {
        return message;
    }
    auto& heard = *static_cast<Heard*>(data);
    const char* interface = gio.g_dbus_message_get_interface(message);
    const char* member = gio.g_dbus_message_get_member(message);
    const std::string_view signal = member ? member : "";
    const std::string_view from = interface ? interface : "";
    bool news = false;
    if (from == kDisplayConfig && signal == "MonitorsChanged") {
        heard.layoutChanged = true;
        news = true;
    } else if (from == "org.freedesktop.DBus" && signal == "NameOwnerChanged") {
        GVariant* body = gio.g_dbus_message_get_body(message);
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (body && std::string_view(gio.g_variant_get_type_string(body)) == "(sss)") {
            gio.g_variant_get(body, "(&s&s&s)", &name, &oldOwner, &newOwner);
            if (std::string_view(name) == kDisplayConfig && *newOwner == '\0') {
                heard.mutterLeft = true;
                news = true;
            }
        }
    }
    if (news) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(heard.wake.Get(), &one, sizeof one);
    }
    return message;
}

class MutterDisplayWatch : public SessionWatch {
public:
    MutterDisplayWatch() : gio_(GioFunctions()) {
        if (heard_.wake.Get() < 0) {
            throw Error(ErrorKind::SessionWaitFailed, {}, SystemError(errno));
        }
        const std::optional<std::string> address = SessionBusAddress();
        if (!address) {
            throw Error(ErrorKind::SessionBusMissing);
        }
        GError* error = nullptr;
        bus_.reset(gio_.g_dbus_connection_new_for_address_sync(
            address->c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        if (!bus_) {
            throw Error(ErrorKind::SessionBusUnreachable, {TakeMessage(error)});
        }
        filter_ = gio_.g_dbus_connection_add_filter(bus_.get(), Listen, &heard_, nullptr);
        for (const std::string_view rule : kMatchRules) {
            GVariantPtr reply(gio_.g_dbus_connection_call_sync(
                bus_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "AddMatch", gio_.g_variant_new("(s)", std::string(rule).c_str()), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error));
            if (!reply) {
                const std::string reason = TakeMessage(error);
                Close();
                throw Error(ErrorKind::SessionBusCallFailed, {reason});
            }
        }
    }
    ~MutterDisplayWatch() override { Close(); }
    MutterDisplayWatch(const MutterDisplayWatch&) = delete;
    MutterDisplayWatch& operator=(const MutterDisplayWatch&) = delete;

    int Descriptor() const override { return heard_.wake.Get(); }

    News Read() override {
        std::uint64_t count = 0;
        while (::read(heard_.wake.Get(), &count, sizeof count) < 0 && errno == EINTR) {
        }
        if (heard_.mutterLeft) {
            return News::SessionEnded;
        }
        return heard_.layoutChanged.exchange(false) ? News::LayoutChanged : News::Nothing;
    }

private:
    // The filter is gone and GDBus's thread done with the connection before `heard_` goes.
    void Close() {
        if (!bus_) {
            return;
        }
        gio_.g_dbus_connection_remove_filter(bus_.get(), filter_);
        gio_.g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
        bus_.reset();
    }

    const GioFunctionTable& gio_;
    Heard heard_;
    GObjectPtr<GDBusConnection> bus_;
    guint filter_ = 0;
};

}  // namespace

std::unique_ptr<SessionWatch> WatchMutterDisplays() {
    return std::make_unique<MutterDisplayWatch>();
}

}  // namespace lumora
