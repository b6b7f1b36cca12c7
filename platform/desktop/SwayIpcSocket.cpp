/*
 * Tells whether sway is up by speaking its IPC protocol. It opens a non-blocking Unix socket,
 * bounds the connect with poll, sends a get_version header with an empty payload, and accepts the
 * reply only if its header repeats the magic and the message type. AwaitSwayIpc repeats that check
 * until it succeeds or its time runs out.
 */
#include "platform/desktop/SwayIpcSocket.h"
#include "platform/desktop/UnixSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace lumora {
namespace {

// i3's IPC, which sway speaks: "i3-ipc", the payload's length and the message's type (native byte
// order), then the payload.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kGetVersion = 7;
// Six magic bytes plus two 32-bit fields give a 14-byte header.
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(std::uint32_t);

class Socket {
public:
    // Non-blocking, so connect and recv never wait longer than poll allows; fd_ is -1 when the
    // socket cannot be made, and the caller checks for that.
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// poll is retried on EINTR with the full patience each time. The result is true only when the
// requested event itself is reported, so a timeout, or POLLHUP or POLLERR alone, gives false.
bool Ready(int fd, short events, std::chrono::milliseconds patience) {
    pollfd polled{fd, events, 0};
    int result = 0;
    while ((result = ::poll(&polled, 1, static_cast<int>(patience.count()))) < 0 &&
           errno == EINTR) {
    }
    return result == 1 && (polled.revents & events) != 0;
}

bool Connect(const Socket& socket, const std::string& path, std::chrono::milliseconds patience) {
    if (path.empty()) {
        return false;
    }
    const int failure = ConnectToPath(socket.Fd(), path);
    if (failure == 0) {
        return true;
    }
    // Only a connect still in progress is waited for; its outcome is then read from SO_ERROR once
    // the socket turns writable.
    if (failure != EINPROGRESS && failure != EAGAIN) {
        return false;  // not there yet, or nobody listening
    }
    int error = 0;
    socklen_t length = sizeof error;
    return Ready(socket.Fd(), POLLOUT, patience) &&
           ::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

bool SwayAnswers(const std::filesystem::path& socket, std::chrono::milliseconds patience) {
    const Socket connection;
    if (connection.Fd() < 0 || !Connect(connection, socket.string(), patience)) {
        return false;
    }
    std::array<char, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    // The length and the type are copied in native byte order, as the protocol expects.
    const std::uint32_t length = 0;
    std::memcpy(header.data() + sizeof kMagic, &length, sizeof length);
    std::memcpy(header.data() + sizeof kMagic + sizeof length, &kGetVersion, sizeof kGetVersion);
    if (!SendAll(connection.Fd(), std::string_view(header.data(), header.size()))) {
        return false;
    }
    // The reply's header: the same magic, and the type asked for.
    std::array<char, kHeaderSize> reply{};
    std::size_t received = 0;
    // recv may deliver the header in pieces, so reading goes on until all 14 bytes are in; the
    // reply's payload is never read.
    while (received < reply.size()) {
        if (!Ready(connection.Fd(), POLLIN, patience)) {
            return false;
        }
        const ssize_t got =
            ::recv(connection.Fd(), reply.data() + received, reply.size() - received, 0);
        if (got <= 0) {
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            return false;
        }
        received += static_cast<std::size_t>(got);
    }
    std::uint32_t type = 0;
    // The type field follows the magic and the length, at offset 10.
    std::memcpy(&type, reply.data() + sizeof kMagic + sizeof length, sizeof type);
    return std::memcmp(reply.data(), kMagic, sizeof kMagic) == 0 && type == kGetVersion;
}

ServiceWait AwaitSwayIpc(const std::filesystem::path& socket, std::chrono::milliseconds bound) {
    // An empty path is not tried at all.
    if (socket.empty()) {
        return ServiceWait::Unreachable;
    }
    constexpr std::chrono::milliseconds kAgain{100};
    const auto end = std::chrono::steady_clock::now() + bound;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // At least one millisecond is given, so a try near the end still gets a little time to
        // connect.
        if (SwayAnswers(socket, std::max(left, std::chrono::milliseconds(1)))) {
            return ServiceWait::Running;
        }
        // With a bound of 250 ms and tries that fail at once, sway is asked at about 0, 100 and
        // 200 ms; after the third try another pause would reach 300 ms, past the end, so the wait
        // gives up.
        if (std::chrono::steady_clock::now() + kAgain >= end) {
            return ServiceWait::TimedOut;
        }
        std::this_thread::sleep_for(kAgain);
    }
}

}  // namespace lumora
