#include "platform/desktop/SessionWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/desktop/MutterDisplayWatch.h"
#include "platform/desktop/SwayOutputs.h"
#include "platform/desktop/WaylandConnection.h"
#include "platform/desktop/WaylandOutputs.h"

namespace lumora {
namespace {

// The X display: RandR's changes and the root window's own (a monitor set or deleted through
// RandR 1.5 reconfigures the root, with no RandR event) are selected on the root window; the
// server sends them only when the layout changes, and the connection reads as closed once the
// server has gone.
class X11Watch : public SessionWatch {
public:
    explicit X11Watch(const std::string& display) {
        int screenNumber = 0;
        connection_ = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            throw Error(ErrorKind::MonitorsDisplayUnreachable, {display});
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i) {
            xcb_screen_next(&screens);
        }
        if (!screens.rem) {
            xcb_disconnect(connection_);
            throw Error(ErrorKind::MonitorsScreenMissing, {display, std::to_string(screenNumber)});
        }
        const xcb_window_t root = screens.data->root;
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &structure);
        const xcb_query_extension_reply_t* randr =
            xcb_get_extension_data(connection_, &xcb_randr_id);
        if (randr && randr->present) {
            // Version 1.2 at least, for the CRTC and output changes; the monitors of 1.5 are
            // announced by a screen change.
            std::free(xcb_randr_query_version_reply(
                connection_, xcb_randr_query_version(connection_, 1, 5), nullptr));
            firstRandrEvent_ = randr->first_event;
            xcb_randr_select_input(connection_, root,
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
        }
        xcb_flush(connection_);
    }
    ~X11Watch() override { xcb_disconnect(connection_); }
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    int Descriptor() const override { return xcb_get_file_descriptor(connection_); }

    News Read() override {
        bool changed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_CONFIGURE_NOTIFY ||
                (firstRandrEvent_ >= 0 &&
                 (type == firstRandrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                  type == firstRandrEvent_ + XCB_RANDR_NOTIFY))) {
                changed = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) {
            return News::SessionEnded;
        }
        return changed ? News::LayoutChanged : News::Nothing;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    int firstRandrEvent_ = -1;
};

// sway: `swaymsg -t subscribe -m EVENTS` prints each event and ends when sway does (its socket
// closes). sway has output events since 1.8; 1.7 refuses them (it prints `"success": false` and
// ends) but starts a workspace on every output that appears, so there the workspace events are
// followed and each burst compared with the outputs as they were: a workspace switched to is not
// a new layout.
class SwayWatch : public SessionWatch {
public:
    SwayWatch() { Subscribe("[\"output\"]"); }
    ~SwayWatch() override { Unsubscribe(); }
    SwayWatch(const SwayWatch&) = delete;
    SwayWatch& operator=(const SwayWatch&) = delete;

    int Descriptor() const override { return output_; }

    News Read() override {
        bool events = false;
        std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t got = ::read(output_, buffer.data(), buffer.size());
            if (got > 0) {
                events = true;
                if (!followsWorkspaces_ && answer_.size() < kAnswerKept) {
                    answer_.append(buffer.data(), std::size_t(got));
                }
                continue;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got == 0) {
                if (!followsWorkspaces_ &&
                    answer_.find("\"success\": false") != std::string::npos) {
                    FollowWorkspaces();
                    return News::Nothing;
                }
                return News::SessionEnded;  // swaymsg ended: sway has gone
            }
            break;  // nothing more for now
        }
        if (!events) {
            return News::Nothing;
        }
        return followsWorkspaces_ ? OutputsChanged() : News::LayoutChanged;
    }

private:
    // Enough of what swaymsg prints first to tell a refusal.
    static constexpr std::size_t kAnswerKept = 256;

    void Subscribe(const char* events) {
        std::array<int, 2> pipe{};
        if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
            throw Error(ErrorKind::PipeCreateFailed, {}, SystemError(errno));
        }
        const pid_t parent = ::getpid();
        child_ = ::fork();
        if (child_ == 0) {
            // The subscription must not outlive the runner.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(127);
            }
            ::dup2(pipe[1], STDOUT_FILENO);
            ::execlp("swaymsg", "swaymsg", "-t", "subscribe", "-m", events, nullptr);
            ::_exit(127);
        }
        const int forkError = errno;
        ::close(pipe[1]);
        if (child_ < 0) {
            ::close(pipe[0]);
            throw Error(ErrorKind::ProgramNotStarted, {"swaymsg"}, SystemError(forkError));
        }
        output_ = pipe[0];
        ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
    }

    void Unsubscribe() {
        ::close(output_);
        ::kill(child_, SIGTERM);
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    void FollowWorkspaces() {
        Unsubscribe();
        followsWorkspaces_ = true;
        answer_.clear();
        // Subscribed before the outputs are read: an output that appears meanwhile is compared.
        Subscribe("[\"workspace\"]");
        outputs_ = CurrentOutputs();
    }

    News OutputsChanged() {
        std::vector<Monitor> outputs = CurrentOutputs();
        if (outputs.empty() || outputs == outputs_) {
            return News::Nothing;
        }
        outputs_ = std::move(outputs);
        return News::LayoutChanged;
    }

    // Empty when sway cannot tell (it is going: the subscription's end says so).
    static std::vector<Monitor> CurrentOutputs() {
        try {
            return SwayOutputs();
        } catch (const Error&) {
            return {};
        }
    }

    pid_t child_ = -1;
    int output_ = -1;
    bool followsWorkspaces_ = false;
    std::string answer_;
    std::vector<Monitor> outputs_;
};

// A Wayland compositor without an interface of its own (Wlroots): its registry announces each
// output that comes and goes, and each bound output tells of its new mode or place; the socket
// closes when the compositor goes.
class WaylandWatch : public SessionWatch {
public:
    explicit WaylandWatch(const EnvironmentLookup& environment) : connection_(environment) {
        registry_ = connection_.NewId();
        connection_.Send(kDisplay, kGetRegistry, WaylandRequest().Uint(registry_));
        connection_.Roundtrip(
            [this](std::uint32_t object, std::uint16_t opcode, WaylandArguments& arguments) {
                Take(object, opcode, arguments);
            });
        // What the bound outputs first told is the layout as it is, not news.
        connection_.Roundtrip([](std::uint32_t, std::uint16_t, WaylandArguments&) {});
        changed_ = false;
    }

    int Descriptor() const override { return connection_.Descriptor(); }

    News Read() override {
        try {
            if (!connection_.Receive(false, [this](std::uint32_t object, std::uint16_t opcode,
                                                   WaylandArguments& arguments) {
                    Take(object, opcode, arguments);
                })) {
                return News::SessionEnded;
            }
        } catch (const Error&) {
            return News::SessionEnded;  // the compositor broke off
        }
        return std::exchange(changed_, false) ? News::LayoutChanged : News::Nothing;
    }

private:
    static constexpr std::uint32_t kDisplay = 1;
    static constexpr std::uint16_t kGetRegistry = 1;
    static constexpr std::uint16_t kBind = 0;
    static constexpr std::uint16_t kGlobal = 0;
    static constexpr std::uint16_t kGlobalRemove = 1;

    void Take(std::uint32_t object, std::uint16_t opcode, WaylandArguments& arguments) {
        if (object == registry_ && opcode == kGlobal) {
            const std::uint32_t name = arguments.Uint();
            const std::string interface = arguments.String();
            const std::uint32_t version = arguments.Uint();
            if (interface == kWaylandOutputInterface) {
                const std::uint32_t id = connection_.NewId();
                connection_.Send(registry_, kBind,
                                 WaylandRequest()
                                     .Uint(name)
                                     .String(interface)
                                     .Uint(std::min<std::uint32_t>(version, 2))
                                     .Uint(id));
                outputs_.emplace_back(name, id);
                changed_ = true;
            }
        } else if (object == registry_ && opcode == kGlobalRemove) {
            const std::uint32_t name = arguments.Uint();
            changed_ = changed_ || std::erase_if(outputs_, [&](const auto& output) {
                                       return output.first == name;
                                   }) > 0;
        } else if (std::any_of(outputs_.begin(), outputs_.end(),
                               [&](const auto& output) { return output.second == object; })) {
            changed_ = true;  // a mode, a place, a scale
        }
    }

    WaylandConnection connection_;
    std::uint32_t registry_ = 0;
    // The outputs' global names and the ids they are bound to.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> outputs_;
    bool changed_ = false;
};

}  // namespace

std::unique_ptr<SessionWatch> WatchSession(const DetectedDesktop& desktop,
                                           const EnvironmentLookup& environment) {
    if (desktop.kind == DesktopKind::None) {
        return nullptr;
    }
    if (desktop.kind == DesktopKind::Sway && !environment("SWAYSOCK").value_or("").empty()) {
        return std::make_unique<SwayWatch>();
    }
    if (desktop.kind == DesktopKind::Wlroots) {
        return std::make_unique<WaylandWatch>(environment);
    }
    const std::string display = environment("DISPLAY").value_or("");
    if (desktop.kind == DesktopKind::Gnome &&
        (environment("XDG_SESSION_TYPE").value_or("") == "wayland" ||
         !environment("WAYLAND_DISPLAY").value_or("").empty())) {
        try {
            return WatchMutterDisplays();
        } catch (const Error&) {
            if (display.empty()) {
                throw;
            }
            // XWayland's RandR follows mutter's layout too, if less directly.
        }
    }
    if (!display.empty()) {
        return std::make_unique<X11Watch>(display);
    }
    return nullptr;
}

}  // namespace lumora
