/*
 * Drives an X desktop made of Xvfb and openbox for tests over XCB. Each query or input call opens
 * its own short-lived connection through XConnection, does one thing and closes it.
 * StartTestDesktop starts the server, launches openbox with HOME and XDG folders inside the
 * desktop's temporary home, then polls the root window until openbox's EWMH properties appear. The
 * property readers all go through Property, which keeps only 32-bit data. Input is faked with
 * XTest, and every input call ends with a round trip. DropFilesOnScreen plays the source side of
 * XDND, answering the target's selection requests until it finishes or the deadline passes.
 */
#include "tests/support/WindowManager.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace lumora::test {

namespace {

// One connection to the display for one question, closed when done.
class XConnection {
public:
    // xcb_connect hands back a connection object even on failure, flagged as in error, so it is
    // disconnected here before throwing; the destructor never runs for a constructor that throws.
    explicit XConnection(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            throw std::runtime_error("cannot connect to " + display);
        }
    }
    ~XConnection() { xcb_disconnect(connection_); }
    // Copies are refused because two copies would disconnect the same connection twice.
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    // Takes the root of the first screen in the setup, since no screen number is asked of
    // xcb_connect.
    xcb_window_t Root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    xcb_atom_t Atom(const std::string& name) const {
        // only_if_exists is 0, so an unknown name is created rather than answered with NONE; NONE
        // comes only when no reply arrives. The reply is released with free, and free on null does
        // nothing.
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

// Asks for at most 1024 32-bit units from offset 0 without deleting the property, so longer
// properties come back cut. A missing property or one whose format is not 32 gives an empty
// vector. The value length is in bytes, so one window id in _NET_ACTIVE_WINDOW gives 4 bytes and
// one value.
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
    // A fresh connection on each try; a failed connection ends the wait at once with false instead
    // of retrying. Both EWMH properties must be non-empty, and the loop rechecks every 20 ms.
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

// openbox gets DISPLAY, a HOME whose config, cache, data and state folders are the XDG ones, and
// the caller's PATH or /usr/bin:/bin when PATH is unset. --sm-disable keeps it from contacting a
// session manager. A failed start gives a default BackgroundProcess.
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

// Members are built in declaration order: display, then home, then windowManager, so home.Path()
// already exists when openbox starts. They are destroyed in reverse, so openbox stops while the
// server still runs.
TestDesktop::TestDesktop(VirtualDisplay server)
    : display(std::move(server)), windowManager(StartOpenbox(display.name, home.Path())) {}

std::unique_ptr<TestDesktop> StartTestDesktop(int width, int height) {
    // openbox is checked before Xvfb starts, so no server is launched for nothing.
    if (!ProgramAvailable("openbox")) {
        return nullptr;
    }
    auto server = StartVirtualDisplay(width, height);
    if (!server) {
        return nullptr;
    }
    auto desktop = std::make_unique<TestDesktop>(std::move(*server));
    // On timeout the returned null destroys the desktop, which stops openbox and then the server.
    if (!AwaitWindowManager(desktop->display.name)) {
        return nullptr;
    }
    return desktop;
}

std::vector<std::uint32_t> WindowProperty(const std::string& display, std::uint32_t window,
                                          const std::string& name) {
    const XConnection x(display);
    // A window of 0 stands for the root window.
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
    // WM_STATE holds the state and then an icon window; only the first field is read, and a window
    // without the property counts as Withdrawn.
    return state.empty() ? ManagedState::Withdrawn : static_cast<ManagedState>(state.front());
}

namespace {

// A round trip: the server has taken the input before the test looks for what it did.
void AwaitServer(xcb_connection_t* c) {
    // GetInputFocus serves as a cheap request. The server handles one connection's requests in
    // order, so once its reply is back every earlier request has been processed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void ClickButtonOnScreen(const std::string& display, int x, int y, std::uint8_t button) {
    const XConnection connection(display);
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = connection.Root();
    // The pointer moves to absolute root coordinates first; the press and release that follow name
    // no window, so they happen wherever the pointer now is. Button 1 is the left button, 3 the
    // right.
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    AwaitServer(c);
}

// The key code that gives the keysym without a modifier; 0 when the keyboard has none.
xcb_keycode_t KeyCodeOf(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    xcb_keycode_t found = 0;
    if (mapping != nullptr) {
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        // The scan stops at the first key code that matches.
        for (int code = 0; code < count && found == 0; ++code) {
            if (perCode > 0 && symbols[code * perCode] == keysym) {
                found = static_cast<xcb_keycode_t>(first + code);
            }
        }
    }
    std::free(mapping);
    return found;
}

}  // namespace

void ClickOnScreen(const std::string& display, int x, int y) {
    ClickButtonOnScreen(display, x, y, 1);
}

void RightClickOnScreen(const std::string& display, int x, int y) {
    ClickButtonOnScreen(display, x, y, 3);
}

void PressKeysOnScreen(const std::string& display, const std::vector<std::uint32_t>& keysyms) {
    const XConnection connection(display);
    xcb_connection_t* c = connection.get();
    std::vector<xcb_keycode_t> codes;
    // Every keysym is resolved before any key is sent, so an unknown keysym throws without leaving
    // keys held down.
    for (const std::uint32_t keysym : keysyms) {
        codes.push_back(KeyCodeOf(c, keysym));
        if (codes.back() == 0) {
            throw std::runtime_error("the X keyboard has no key for keysym " +
                                     std::to_string(keysym));
        }
    }
    for (const xcb_keycode_t code : codes) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // Releases run in reverse order: {Control_L, Insert} gives press Control, press Insert,
    // release Insert, release Control.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        xcb_test_fake_input(c, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    AwaitServer(c);
}

namespace {

// The five data words go into data32. With propagate 0 and an empty event mask, X delivers the
// event to the client that created the destination window. The flush sends the message before the
// caller starts waiting for answers.
void SendClientMessage(xcb_connection_t* c, xcb_window_t to, xcb_atom_t type,
                       std::array<std::uint32_t, 5> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// The next event of the connection, waiting up to the deadline; nothing when none came.
xcb_generic_event_t* NextEvent(xcb_connection_t* c,
                               std::chrono::steady_clock::time_point deadline) {
    // Polls rather than blocking in xcb_wait_for_event so that the deadline holds, and sleeps 2 ms
    // between polls. A broken connection ends the wait early. The caller owns and must free the
    // returned event.
    while (std::chrono::steady_clock::now() < deadline) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            return event;
        }
        if (xcb_connection_has_error(c)) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}

}  // namespace

bool DropFilesOnScreen(const std::string& display, std::uint32_t window, int x, int y,
                       const std::vector<std::string>& uris, int seconds) {
    const XConnection x11(display);
    xcb_connection_t* c = x11.get();
    const xcb_atom_t selection = x11.Atom("XdndSelection");
    const xcb_atom_t uriList = x11.Atom("text/uri-list");
    const xcb_atom_t enter = x11.Atom("XdndEnter");
    const xcb_atom_t position = x11.Atom("XdndPosition");
    const xcb_atom_t status = x11.Atom("XdndStatus");
    const xcb_atom_t drop = x11.Atom("XdndDrop");
    const xcb_atom_t leave = x11.Atom("XdndLeave");
    const xcb_atom_t finished = x11.Atom("XdndFinished");
    const xcb_atom_t copy = x11.Atom("XdndActionCopy");
    std::string data;
    for (const std::string& uri : uris) {
        data += uri + "\r\n";
    }

    // The drag's own window: never shown, it owns the selection and takes the answers.
    const xcb_window_t source = xcb_generate_id(c);
    // A 1 x 1 window at -10, -10 that is never mapped.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source, x11.Root(), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Owning XdndSelection is what lets the target convert it and so reach this window with a
    // SelectionRequest.
    xcb_set_selection_owner(c, source, selection, XCB_CURRENT_TIME);
    const std::uint32_t version = 5;
    // XdndEnter: word 0 is the source, the high byte of word 1 the protocol version (5 << 24), and
    // bit 0 of word 1 is left clear, which means the types are listed in words 2 to 4; here only
    // text/uri-list.
    SendClientMessage(c, window, enter, {source, version << 24, uriList, 0, 0});
    // XdndPosition packs root coordinates as x in the high 16 bits and y in the low 16, so (100,
    // 40) gives 0x00640028; word 3 is the time and word 4 the proposed copy action.
    SendClientMessage(
        c, window, position,
        {source, 0, (static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y),
         XCB_CURRENT_TIME, copy});

    // One deadline covers the whole exchange, not each event.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool accepted = false;
    bool dropped = false;
    bool done = false;
    while (!done) {
        xcb_generic_event_t* event = NextEvent(c, deadline);
        if (event == nullptr) {
            break;
        }
        // Masking with 0x7f clears the bit that marks events sent with SendEvent, which is how the
        // target's XdndStatus and XdndFinished arrive.
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Only the first XdndStatus decides; later ones are ignored once dropped is set. Bit 0
            // of word 1 is the accept flag: acceptance sends XdndDrop and keeps waiting, refusal
            // sends XdndLeave and ends the loop.
            if (message->type == status && !dropped) {
                accepted = (message->data.data32[1] & 1) != 0;
                dropped = true;
                if (accepted) {
                    SendClientMessage(c, window, drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
                } else {
                    SendClientMessage(c, window, leave, {source, 0, 0, 0, 0});
                    done = true;
                }
            } else if (message->type == finished) {
                done = true;
            }
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = XCB_ATOM_NONE;
            if (request->target == uriList) {
                const xcb_atom_t property =
                    request->property != XCB_ATOM_NONE ? request->property : request->target;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, uriList,
                                    8, static_cast<std::uint32_t>(data.size()), data.data());
                notify.property = property;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
        std::free(event);
    }
    // Destroying the source window also gives up ownership of the selection; the round trip makes
    // sure this is done before returning. done alone is not enough, since a refusal also sets it:
    // the result is true only for an accepted drop that was finished, and a timeout leaves done
    // false.
    xcb_destroy_window(c, source);
    AwaitServer(c);
    return accepted && done;
}

}  // namespace lumora::test
