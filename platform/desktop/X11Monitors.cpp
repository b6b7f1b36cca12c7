#include "platform/desktop/X11Monitors.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/Error.h"

namespace lumora {
namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// A reply, freed with malloc's free as xcb requires.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply) {
    return {reply, &std::free};
}

std::string AtomName(xcb_connection_t* connection, xcb_atom_t atom) {
    if (atom == XCB_NONE) {
        return {};
    }
    auto reply =
        Owned(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply) {
        return {};
    }
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// The monitors RandR 1.5 reports; empty when the server has no RandR, or one older than 1.5
// (monitors came with it), or none to report. A server without them shows one screen, and the
// screen is then the one monitor: that is no failure.
std::vector<Monitor> RandrMonitors(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_randr_id);
    if (!extension || !extension->present) {
        return {};
    }
    auto version = Owned(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5)) {
        return {};
    }
    // Active monitors only: one whose outputs are all off shows nothing.
    auto reply = Owned(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!reply) {
        return {};
    }
    std::vector<Monitor> monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& info = *it.data;
        if (info.width == 0 || info.height == 0) {
            continue;
        }
        monitors.push_back({AtomName(connection, info.name), info.x, info.y, info.width,
                            info.height, info.primary != 0});
    }
    return monitors;
}

using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

// The display's connection and the screen DISPLAY names. Error naming the display when it cannot
// be reached or has no such screen.
std::pair<Connection, const xcb_screen_t*> ConnectToScreen(const std::string& display) {
    int screenNumber = 0;
    Connection connection(xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    const char* named = display.empty() ? std::getenv("DISPLAY") : display.c_str();
    const std::string shown = named ? named : "";
    if (xcb_connection_has_error(connection.get())) {
        throw Error(ErrorKind::MonitorsDisplayUnreachable, {shown});
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        xcb_screen_next(&screens);
    }
    if (!screens.rem) {
        throw Error(ErrorKind::MonitorsScreenMissing, {shown, std::to_string(screenNumber)});
    }
    const xcb_screen_t* screen = screens.data;
    return {std::move(connection), screen};
}

}  // namespace

std::vector<Monitor> X11Outputs(const std::string& display) {
    const auto [connection, screen] = ConnectToScreen(display);
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection.get(), &xcb_randr_id);
    if (!extension || !extension->present) {
        return {};
    }
    auto resources = Owned(xcb_randr_get_screen_resources_current_reply(
        connection.get(), xcb_randr_get_screen_resources_current(connection.get(), screen->root),
        nullptr));
    if (!resources) {
        return {};
    }
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    std::vector<Monitor> shown;
    for (int i = 0; i < count; ++i) {
        auto output = Owned(xcb_randr_get_output_info_reply(
            connection.get(),
            xcb_randr_get_output_info(connection.get(), outputs[i], resources->config_timestamp),
            nullptr));
        if (!output || output->crtc == XCB_NONE) {
            continue;
        }
        auto crtc = Owned(xcb_randr_get_crtc_info_reply(
            connection.get(),
            xcb_randr_get_crtc_info(connection.get(), output->crtc, resources->config_timestamp),
            nullptr));
        if (!crtc || crtc->mode == XCB_NONE || crtc->width == 0 || crtc->height == 0) {
            continue;
        }
        const auto* name =
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get()));
        shown.push_back(
            {std::string(name, static_cast<std::size_t>(
                                   xcb_randr_get_output_info_name_length(output.get()))),
             crtc->x, crtc->y, crtc->width, crtc->height, false});
    }
    return shown;
}

std::vector<Monitor> X11Monitors(const std::string& display) {
    const auto [connection, screenPointer] = ConnectToScreen(display);
    const xcb_screen_t& screen = *screenPointer;
    std::vector<Monitor> monitors = RandrMonitors(connection.get(), screen.root);
    // One monitor is the whole screen, as the root was painted before monitors were read, even
    // where the screen is larger (a panning or a framebuffer left over from a monitor unplugged).
    if (monitors.size() <= 1) {
        return {{monitors.empty() ? "" : monitors.front().name, 0, 0, screen.width_in_pixels,
                 screen.height_in_pixels, true}};
    }
    // With no primary output Qt takes the server's first monitor for its primary screen, the one
    // "Resolution" was measured on.
    if (std::none_of(monitors.begin(), monitors.end(),
                     [](const Monitor& monitor) { return monitor.primary; })) {
        monitors.front().primary = true;
    }
    return monitors;
}

}  // namespace lumora
