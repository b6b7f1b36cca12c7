/*
 * Speaks the Wayland wire protocol directly over a Unix socket. A request's 32-bit words get a
 * header here: the object id, then a word with the total byte size in the high 16 bits and the
 * opcode in the low 16. Incoming bytes gather in received_ until whole messages can be cut out.
 * Each message is decoded through WaylandArguments and passed to a handler, except the display's
 * own events. Roundtrip sends sync and reads until its callback fires, so every reply to earlier
 * requests has been delivered by then.
 */
#include "platform/desktop/WaylandConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/Error.h"
#include "platform/desktop/UnixSocket.h"

namespace lumora {
namespace {

constexpr std::uint32_t kDisplay = 1;
constexpr std::uint16_t kDisplaySync = 0;
constexpr std::uint16_t kDisplayError = 0;
constexpr std::uint16_t kCallbackDone = 0;
// The wire's limit on one message.
constexpr std::size_t kMostBytes = 4096;

// A WAYLAND_DISPLAY starting with '/' is already a socket path. Otherwise it is a name under
// XDG_RUNTIME_DIR, e.g. wayland-1 with /run/user/1000 gives /run/user/1000/wayland-1.
std::string SocketPath(const EnvironmentLookup& environment) {
    const std::string name = environment("WAYLAND_DISPLAY").value_or("wayland-0");
    if (name.starts_with('/')) {
        return name;
    }
    return environment("XDG_RUNTIME_DIR").value_or("") + "/" + name;
}

}  // namespace

std::uint32_t WaylandArguments::Uint() {
    if (at_ >= end_) {
        throw Error(ErrorKind::WaylandMessageMalformed);
    }
    return *at_++;
}

std::string WaylandArguments::String() {
    const std::uint32_t length = Uint();  // with the terminating NUL; 0 for none
    // Strings are padded to whole words: length 6 ("hello" plus NUL) takes (6+3)/4 = 2 words.
    const std::size_t words = (std::size_t(length) + 3) / 4;
    if (words > std::size_t(end_ - at_)) {
        throw Error(ErrorKind::WaylandMessageMalformed);
    }
    // The NUL is left out of the result. A length of 0 gives an empty string and consumes no
    // further words.
    std::string text(reinterpret_cast<const char*>(at_), length > 0 ? length - 1 : 0);
    at_ += words;
    return text;
}

WaylandRequest& WaylandRequest::String(std::string_view text) {
    const std::size_t length = text.size() + 1;
    words.push_back(static_cast<std::uint32_t>(length));
    const std::size_t first = words.size();
    // The added words start zeroed, so the NUL and padding come from the resize and only the text
    // bytes are copied.
    words.resize(first + (length + 3) / 4, 0);
    std::memcpy(words.data() + first, text.data(), text.size());
    return *this;
}

WaylandConnection::WaylandConnection(const EnvironmentLookup& environment)
    : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const std::string path = SocketPath(environment);
    const int failure = socket_.Get() < 0 ? errno : ConnectToPath(socket_.Get(), path);
    if (failure != 0) {
        throw Error(ErrorKind::WaylandUnreachable, {path}, SystemError(failure));
    }
}

void WaylandConnection::Send(std::uint32_t object, std::uint16_t opcode,
                             const WaylandRequest& request) {
    std::vector<std::uint32_t> message = {object, 0};
    message.insert(message.end(), request.words.begin(), request.words.end());
    // The size counts bytes including the 8-byte header. E.g. a sync with one argument is 3 words,
    // so 12 bytes, giving 12<<16 | 0.
    message[1] = static_cast<std::uint32_t>(message.size() * 4) << 16 | opcode;
    if (!SendAll(socket_.Get(), std::string_view(reinterpret_cast<const char*>(message.data()),
                                                 message.size() * 4))) {
        throw Error(ErrorKind::WaylandConnectionClosed);
    }
}

bool WaylandConnection::Receive(bool wait, const Handler& handle) {
    if (wait) {
        pollfd readable{socket_.Get(), POLLIN, 0};
        // Blocks until data arrives. The recv below is non-blocking either way, so without `wait`
        // it only drains what is already there.
        while (::poll(&readable, 1, -1) < 0 && errno == EINTR) {
        }
    }
    std::array<std::uint8_t, kMostBytes> buffer{};
    for (;;) {
        const ssize_t got = ::recv(socket_.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        if (got < 0) {
            break;  // all that has arrived
        }
        received_.insert(received_.end(), buffer.begin(), buffer.begin() + got);
        // A short read means the socket is drained. A full buffer may have more behind it, so the
        // loop reads again.
        if (std::size_t(got) < buffer.size()) {
            break;
        }
    }
    std::size_t at = 0;
    while (received_.size() - at >= 8) {
        std::array<std::uint32_t, 2> header{};
        std::memcpy(header.data(), received_.data() + at, 8);
        const std::size_t size = header[1] >> 16;
        // A size below the header or not a multiple of 4 cannot be framed. Going on would misalign
        // every later message.
        if (size < 8 || size % 4 != 0) {
            throw Error(ErrorKind::WaylandMessageMalformed);
        }
        if (received_.size() - at < size) {
            break;  // the rest comes with the next read
        }
        std::vector<std::uint32_t> words((size - 8) / 4);
        if (!words.empty()) {  // an event without arguments has no memory to copy into
            std::memcpy(words.data(), received_.data() + at + 8, size - 8);
        }
        at += size;
        WaylandArguments arguments(words.data(), words.data() + words.size());
        const auto opcode = static_cast<std::uint16_t>(header[1] & 0xffff);
        if (header[0] == kDisplay) {
            if (opcode == kDisplayError) {
                arguments.Uint();  // the object at fault
                const std::uint32_t code = arguments.Uint();
                throw Error(ErrorKind::WaylandCompositorError,
                            {std::to_string(code), arguments.String()});
            }
            continue;  // delete_id: ids are never reused here
        }
        handle(header[0], opcode, arguments);
    }
    // Only the consumed bytes are dropped. A partial message stays at the front for the next call.
    received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(at));
    return true;
}

void WaylandConnection::Roundtrip(const Handler& handle) {
    // The compositor answers in order, so the sync's done event comes after everything the earlier
    // requests caused.
    const std::uint32_t callback = NewId();
    Send(kDisplay, kDisplaySync, WaylandRequest().Uint(callback));
    bool done = false;
    while (!done) {
        if (!Receive(true,
                     [&](std::uint32_t object, std::uint16_t opcode, WaylandArguments& arguments) {
                         if (object == callback && opcode == kCallbackDone) {
                             done = true;
                         } else {
                             handle(object, opcode, arguments);
                         }
                     })) {
            throw Error(ErrorKind::WaylandConnectionClosed);
        }
    }
}

}  // namespace lumora
