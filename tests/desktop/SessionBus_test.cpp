/*
 * Checks how the session bus address is found, case by case. An exported DBUS_SESSION_BUS_ADDRESS
 * is returned as it stands. The second case exports an empty value and gets the socket file "bus"
 * in XDG_RUNTIME_DIR instead. A plain file of that name, or no runtime folder, gives no address.
 * Whenever there is no address, a call on the bus must return null and report SessionBusMissing
 * through its failure argument. Both variables are process-wide, so they are saved before the
 * cases and put back after them.
 */
#include "platform/desktop/SessionBus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/Environment.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// A listening Unix socket at the path, as a bus daemon leaves one.
class SocketFile {
public:
    // bind alone makes a socket-type file at the path, which is all that sets withSocket apart
    // from withoutSocket.
    explicit SocketFile(const std::filesystem::path& path) {
        descriptor_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zero-initialised and at most size - 1 bytes are copied, so sun_path
        // always stays terminated; a longer path is cut short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~SocketFile() { ::close(descriptor_); }
    // Copies are deleted so that the descriptor is closed exactly once.
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    int descriptor_ = -1;
};

// The address comes from the environment, else from the socket systemd keeps in the runtime
// folder; never from GLib's own guess, which would start a bus nobody listens on.
TEST(SessionBus, AddressIsTheExportedOneOrTheRuntimeFoldersSocket) {
    test::ScopedTempDir withSocket, withoutSocket;
    const SocketFile bus(withSocket.Path() / "bus");
    // Same name as the socket in the other folder, so only the file's type decides the outcome.
    test::WriteBytes(withoutSocket.Path() / "bus", "a file, not a socket");
    struct Case {
        std::optional<std::string> exported;
        std::optional<std::string> runtime;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"unix:path=/run/x", withSocket.Path().string(), "unix:path=/run/x"},
        {"", withSocket.Path().string(), "unix:path=" + (withSocket.Path() / "bus").string()},
        {std::nullopt, withoutSocket.Path().string(), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    const auto savedAddress = test::EnvironmentText("DBUS_SESSION_BUS_ADDRESS");
    const auto savedRuntime = test::EnvironmentText("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        test::SetEnvironmentText("DBUS_SESSION_BUS_ADDRESS", c.exported);
        test::SetEnvironmentText("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(SessionBusAddress(), c.address) << c.exported.value_or("(none)");
        // The failing call is checked only where no address was found, so the test never reaches a
        // real bus.
        if (!c.address) {
            std::optional<Error> failure;
            EXPECT_EQ(CallOnSessionBus({"org.example", "/", "org.example", "Ping"}, nullptr,
                                       nullptr, failure),
                      nullptr);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->Kind(), ErrorKind::SessionBusMissing) << failure->what();
        }
    }
    // Puts back what the cases overwrote, including leaving a variable unset if it was unset
    // before.
    test::SetEnvironmentText("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    test::SetEnvironmentText("XDG_RUNTIME_DIR", savedRuntime);
}

}  // namespace
}  // namespace lumora
