// The runner's own D-Bus client against a real dbus-daemon: the addresses it reaches, the signals
// it is handed, the bus's refusals and its end.
#include "platform/desktop/DbusConnection.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// A dbus-daemon of its own listening at `address`; nothing when dbus-daemon is missing.
std::optional<test::BackgroundProcess> StartBus(const std::string& address) {
    if (!test::ProgramAvailable("dbus-daemon")) {
        return std::nullopt;
    }
    return test::StartAndAwaitFirstLine({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                         "--address=" + address, "--print-address=1"});
}

// Sends a signal of org.lumora.Test with the body ("first", "second", 7) on the bus.
void EmitSignal(const std::string& address, const char* member) {
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    g_dbus_connection_emit_signal(bus, nullptr, "/org/lumora/Test", "org.lumora.Test", member,
                                  g_variant_new("(ssu)", "first", "second", 7u), nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

// The signals that arrive within a few seconds, or until the bus closes.
std::vector<DbusSignal> Heard(DbusConnection& connection, std::size_t expected, bool& open) {
    std::vector<DbusSignal> heard;
    open = true;
    for (int wait = 0; wait < 50 && open && heard.size() < expected; ++wait) {
        pollfd readable{connection.Descriptor(), POLLIN, 0};
        if (::poll(&readable, 1, 100) > 0) {
            open = connection.Receive([&](const DbusSignal& signal) { heard.push_back(signal); });
        }
    }
    return heard;
}

// A path with a space and a comma, escaped in the address; a socket in the abstract namespace;
// an address whose first entry is no Unix socket. Each gets the signals asked for, and only those.
TEST(DbusConnection, ReachesTheBusAndHearsTheSignalsAskedFor) {
    test::ScopedTempDir folder;
    const std::string abstract = "lumora-test-" + std::to_string(::getpid());
    struct Case {
        std::string listen;   // the daemon's address
        std::string connect;  // the client's
    };
    const std::vector<Case> cases = {
        {"unix:path=" + (folder.Path() / "a%20bus%2chere").string(),
         "unix:path=" + (folder.Path() / "a%20bus%2chere").string()},
        {"unix:abstract=" + abstract, "tcp:host=localhost,port=1;unix:abstract=" + abstract},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connect);
        auto daemon = StartBus(c.listen);
        if (!daemon) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        DbusConnection connection(c.connect);
        connection.CallBus("AddMatch", "type='signal',interface='org.lumora.Test',member='Asked'");
        EmitSignal(c.listen, "NotAsked");
        EmitSignal(c.listen, "Asked");
        bool open = false;
        const std::vector<DbusSignal> heard = Heard(connection, 1, open);
        EXPECT_TRUE(open);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].interface, "org.lumora.Test");
        EXPECT_EQ(heard[0].member, "Asked");
        EXPECT_EQ(heard[0].strings, (std::vector<std::string>{"first", "second"}));
    }
}

TEST(DbusConnection, RefusalsAndTheBusEndingAreTold) {
    test::ScopedTempDir folder;
    const std::string address = "unix:path=" + (folder.Path() / "bus").string();
    test::ExpectError([&] { DbusConnection("tcp:host=localhost,port=1"); },
                      ErrorKind::SessionBusAddressUnusable, {"tcp:host=localhost,port=1"});
    const std::optional<Error> absent = test::CaughtError([&] { DbusConnection{address}; });
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->Kind(), ErrorKind::SessionBusConnectFailed);

    auto daemon = StartBus(address);
    if (!daemon) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    DbusConnection connection(address);
    const std::optional<Error> refused =
        test::CaughtError([&] { connection.CallBus("AddMatch", "no rule at all"); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Kind(), ErrorKind::SessionBusCallRefused);
    EXPECT_EQ(refused->Arguments().front(), "org.freedesktop.DBus.Error.MatchRuleInvalid");

    ::kill(daemon->Id(), SIGTERM);
    bool open = true;
    EXPECT_TRUE(Heard(connection, 1, open).empty());
    EXPECT_FALSE(open);
}

}  // namespace
}  // namespace lumora
