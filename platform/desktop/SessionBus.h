#pragma once

#include "platform/desktop/GioLibrary.h"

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
// listens.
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

}  // namespace lumora
