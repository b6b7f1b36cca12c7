#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OwnedDescriptor.h"
#include "platform/desktop/DesktopDetection.h"

namespace lumora {

// The arguments of one message from the compositor, read in order. Error WaylandMessageMalformed
// when one is missing or runs past the message.
class WaylandArguments {
public:
    WaylandArguments(const std::uint32_t* begin, const std::uint32_t* end)
        : at_(begin), end_(end) {}
    std::uint32_t Uint();
    std::int32_t Int() { return static_cast<std::int32_t>(Uint()); }
    std::string String();

private:
    const std::uint32_t* at_;
    const std::uint32_t* end_;
};

// A message to the compositor: its arguments as the wire has them, 32-bit words.
struct WaylandRequest {
    std::vector<std::uint32_t> words;
    WaylandRequest& Uint(std::uint32_t value) {
        words.push_back(value);
        return *this;
    }
    WaylandRequest& String(std::string_view text);
};

// A connection to the session's Wayland compositor that speaks the wire protocol itself, for the
// few things Lumora asks (the globals, the outputs): no client library to load. Objects are
// numbered by the caller (NewId); the display is object 1.
class WaylandConnection {
public:
    using Handler = std::function<void(std::uint32_t object, std::uint16_t opcode,
                                       WaylandArguments& arguments)>;

    // Connects to WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a path). Error
    // WaylandUnreachable naming the socket and the reason.
    explicit WaylandConnection(const EnvironmentLookup& environment = ProcessEnvironment);

    int Descriptor() const { return socket_.Get(); }
    std::uint32_t NewId() { return nextId_++; }
    // Error WaylandConnectionClosed when the compositor has gone.
    void Send(std::uint32_t object, std::uint16_t opcode, const WaylandRequest& request);
    // Hands each whole message that has arrived to `handle`, waiting for one first when `wait`.
    // False once the compositor has closed the connection. The display's error event is an Error
    // (WaylandCompositorError), its other events are taken here.
    bool Receive(bool wait, const Handler& handle);
    // Asks for the display's `sync` and hands on every message until it is answered: everything
    // the requests before it brought. Error WaylandConnectionClosed when the compositor goes.
    void Roundtrip(const Handler& handle);

private:
    OwnedDescriptor socket_;
    std::uint32_t nextId_ = 2;
    std::vector<std::uint8_t> received_;
};

}  // namespace lumora
