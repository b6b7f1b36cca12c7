#pragma once

#include "platform/desktop/GioLibrary.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace lumora {

// Owners of GLib's reference-counted and allocated things.
struct GObjectUnref {
    void operator()(gpointer object) const { GioFunctions().g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
struct GVariantUnref {
    void operator()(GVariant* variant) const { GioFunctions().g_variant_unref(variant); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
struct GFree {
    void operator()(gpointer memory) const { GioFunctions().g_free(memory); }
};

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket that systemd and
// dbus-broker keep in XDG_RUNTIME_DIR when the address is not exported. Nothing when neither is
// there: GLib would then start a bus of its own from the X display, where no desktop service
// listens. GIO is not loaded for it.
std::optional<std::string> SessionBusAddress();

// A method of a service on the session bus.
struct SessionBusMethod {
    std::string_view service;
    std::string_view object;
    std::string_view interface;
    std::string_view method;
    int timeoutMilliseconds = 10000;
};

// Calls the method on a connection of its own, closed again afterwards; `parameters` is consumed
// (a floating reference). The reply, or nothing with the reason in `failure` when the bus cannot be
// reached or the call fails. Never throws: callers decide whether a missing bus is an error.
GVariantPtr CallOnSessionBus(const SessionBusMethod& method, GVariant* parameters,
                             const GVariantType* replyType, std::optional<Error>& failure);

// What waiting for a name on the session bus came to.
enum class BusNameWait {
    Owned,           // it has an owner, or got one meanwhile (an activatable service is started)
    TimedOut,        // nobody took it within the time given
    BusUnreachable,  // no bus to ask: nothing to wait for
};

// Waits until `name` has an owner on the session bus, at most `bound`: told by the bus itself
// (NameOwnerChanged), not by asking again and again. Never throws.
BusNameWait AwaitSessionBusName(std::string_view name, std::chrono::milliseconds bound);

}  // namespace lumora
