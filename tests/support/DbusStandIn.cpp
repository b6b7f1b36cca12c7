// Stand-ins for desktop services that cannot run in tests, on the session bus given by
// DBUS_SESSION_BUS_ADDRESS. Each call is appended to the log file as one record and answered as the
// real service would:
//   dbus_stand_in notifications LOG   org.freedesktop.Notifications: "summary<TAB>body" lines
//   dbus_stand_in plasmashell LOG [REPLY]
//                                     org.kde.plasmashell /PlasmaShell evaluateScript: the script,
//                                     answered with REPLY as what the script printed (default:
//                                     one desktop on a screen, every setting kept)
// Prints "ready" once it owns its name.
#include <gio/gio.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Introspection data for Notify and GetCapabilities; Notify's fourth and fifth arguments are the
// summary and body strings that OnCall logs.
constexpr const char* kNotifications =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
    "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "</interface></node>";

// One method: a script in, the text it printed out.
constexpr const char* kPlasmaShell =
    "<node><interface name='org.kde.PlasmaShell'>"
    "<method name='evaluateScript'><arg type='s' direction='in'/>"
    "<arg type='s' direction='out'/></method>"
    "</interface></node>";

// Set once by main before any call can arrive.
std::string logPath;
std::string scriptReply = "desktops on screens\t1\n";
// Notify answers with ids counting up from 1.
guint32 lastId = 0;

// Dispatches on the method name alone, so anything other than GetCapabilities and evaluateScript
// is taken as Notify. Each record opens, writes and closes the log before the reply goes out, so a
// caller that has its answer finds the record in the file.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "GetCapabilities") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", nullptr));
    } else if (name == "evaluateScript") {
        const gchar* script = nullptr;
        // &s borrows the string from parameters without copying, and the script is logged without
        // a separator.
        g_variant_get_child(parameters, 0, "&s", &script);
        std::ofstream(logPath, std::ios::app) << script;
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(s)", scriptReply.c_str()));
    } else {
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        std::ofstream(logPath, std::ios::app) << summary << '\t' << body << '\n';
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++lastId));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Takes three or four arguments; with any other count the role is empty and the usage text is
    // printed.
    const std::string role = argc == 3 || argc == 4 ? argv[1] : "";
    if (role != "notifications" && role != "plasmashell") {
        std::fprintf(stderr, "usage: dbus_stand_in notifications|plasmashell LOG [REPLY]\n");
        return 2;
    }
    logPath = argv[2];
    if (argc == 4) {
        scriptReply = argv[3];
    }
    const bool plasma = role == "plasmashell";
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
        return 1;
    }
    GDBusNodeInfo* node =
        g_dbus_node_info_new_for_xml(plasma ? kPlasmaShell : kNotifications, nullptr);
    // Only method calls are handled, since neither interface has properties.
    const GDBusInterfaceVTable table{OnCall, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus,
                                      plasma ? "/PlasmaShell" : "/org/freedesktop/Notifications",
                                      node->interfaces[0], &table, nullptr, nullptr, nullptr);
    // Flag 4 asks the bus not to queue this request behind another owner of the name.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", plasma ? "org.kde.plasmashell" : "org.freedesktop.Notifications", 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) {
        return 1;
    }
    g_variant_unref(reply);
    // Flushed because standard output to a pipe is fully buffered, and the parent waits for this
    // line.
    std::printf("ready\n");
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Runs until the process is killed, sending each call to OnCall.
    g_main_loop_run(loop);
    return 0;
}
