#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OwnedDescriptor.h"

namespace lumora {

// A signal as the bus delivered it: where it comes from and its leading string arguments (those
// before the first argument of another type), which is all the listeners here look at.
struct DbusSignal {
    std::string interface;
    std::string member;
    std::vector<std::string> strings;
};

// A connection to a D-Bus message bus that speaks the wire protocol itself, for a process that
// only listens to a few signals while it waits: no GIO to load and no thread of its own, and the
// socket is readable only when the bus sends something.
class DbusConnection {
public:
    using SignalHandler = std::function<void(const DbusSignal&)>;

    // Connects to the first Unix socket of `address` (unix:path=... or unix:abstract=..., several
    // separated by ";") that answers, authenticates as this process's user and says Hello.
    // Error SessionBusAddressUnusable, SessionBusConnectFailed, SessionBusRefused,
    // SessionBusSilent or SessionBusClosed.
    explicit DbusConnection(std::string_view address);

    int Descriptor() const { return socket_.Get(); }

    // Calls a method of the bus itself (org.freedesktop.DBus) with one string argument and waits
    // for the answer, at most kAnswerTime. Signals that come meanwhile are not handed on. Error
    // SessionBusCallRefused with the bus's error, or as the constructor.
    void CallBus(std::string_view method, std::string_view argument);

    // Hands each signal that has arrived to `handle`, without waiting. False once the bus has
    // closed the connection. Error SessionBusMessageMalformed when the bus sent something that is
    // not D-Bus.
    bool Receive(const SignalHandler& handle);

    static constexpr int kAnswerTime = 10;  // seconds

private:
    struct Message;

    std::uint32_t Send(std::string_view member, std::string_view argument);
    // Waits at most kAnswerTime for the answer to `serial`.
    Message Answer(std::uint32_t serial);
    // Reads what the socket holds into received_, waiting up to `waitMs` for something first.
    // False when the bus has closed the connection.
    bool Fill(int waitMs);
    // Fill, waiting no later than the deadline of an answer: Error SessionBusSilent past it,
    // SessionBusClosed when the bus ended.
    void FillBefore(std::chrono::steady_clock::time_point deadline);
    // The next whole message of received_, taken out of it; false when none is whole yet.
    bool Take(Message& message);

    OwnedDescriptor socket_;
    std::uint32_t serial_ = 0;
    std::vector<std::uint8_t> received_;
};

}  // namespace lumora
