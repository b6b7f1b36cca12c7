#include "tests/support/WindowManager.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace lumora::test {

namespace {

// One connection to the display for one question, closed when done.
class XConnection {
public:
    explicit XConnection(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            throw std::runtime_error("cannot connect to " + display);
        }
    }
    ~XConnection() { xcb_disconnect(connection_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t Root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    xcb_atom_t Atom(const std::string& name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

private:
    xcb_connection_t* connection_;
};

std::vector<std::uint32_t> Property(const XConnection& x, xcb_window_t window,
                                    const std::string& name) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x.get(),
        xcb_get_property(x.get(), 0, window, x.Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Whether the window manager has set up its root window properties, polling for up to 20 s.
bool AwaitWindowManager(const std::string& display) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        try {
            const XConnection x(display);
            if (!Property(x, x.Root(), "_NET_SUPPORTING_WM_CHECK").empty() &&
                !Property(x, x.Root(), "_NET_SUPPORTED").empty()) {
                return true;
            }
        } catch (const std::runtime_error&) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

BackgroundProcess StartOpenbox(const std::string& display, const std::filesystem::path& home) {
    const char* path = std::getenv("PATH");
    auto started = StartInCleanEnvironment(
        {"openbox", "--sm-disable"},
        {"DISPLAY=" + display, "HOME=" + home.string(),
         "XDG_CONFIG_HOME=" + (home / "config").string(),
         "XDG_CACHE_HOME=" + (home / "cache").string(), "XDG_DATA_HOME=" + (home / "data").string(),
         "XDG_STATE_HOME=" + (home / "state").string(),
         std::string("PATH=") + (path ? path : "/usr/bin:/bin")});
    return started ? std::move(*started) : BackgroundProcess();
}

}  // namespace

TestDesktop::TestDesktop(VirtualDisplay server)
    : display(std::move(server)), windowManager(StartOpenbox(display.name, home.Path())) {}

std::unique_ptr<TestDesktop> StartTestDesktop(int width, int height) {
    if (!ProgramAvailable("openbox")) {
        return nullptr;
    }
    auto server = StartVirtualDisplay(width, height);
    if (!server) {
        return nullptr;
    }
    auto desktop = std::make_unique<TestDesktop>(std::move(*server));
    if (!AwaitWindowManager(desktop->display.name)) {
        return nullptr;
    }
    return desktop;
}

std::vector<std::uint32_t> WindowProperty(const std::string& display, std::uint32_t window,
                                          const std::string& name) {
    const XConnection x(display);
    return Property(x, window != 0 ? window : x.Root(), name);
}

std::vector<std::uint32_t> StackingOrder(const std::string& display) {
    return WindowProperty(display, 0, "_NET_CLIENT_LIST_STACKING");
}

std::uint32_t ActiveWindow(const std::string& display) {
    const auto active = WindowProperty(display, 0, "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

ManagedState WindowManagedState(const std::string& display, std::uint32_t window) {
    const auto state = WindowProperty(display, window, "WM_STATE");
    return state.empty() ? ManagedState::Withdrawn : static_cast<ManagedState>(state.front());
}

void ClickOnScreen(const std::string& display, int x, int y) {
    const XConnection connection(display);
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = connection.Root();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has taken the clicks before the test looks for what they did.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace lumora::test
