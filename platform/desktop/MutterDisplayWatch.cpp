/*
 * Watches GNOME's display configuration over the session bus. The constructor connects and adds
 * the match rules, so only the two signals below arrive. The owner waits on Descriptor and calls
 * Read when it is readable. Read folds the received signals into one answer: SessionEnded,
 * LayoutChanged or Nothing.
 */
#include "platform/desktop/MutterDisplayWatch.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "platform/desktop/DbusConnection.h"
#include "platform/desktop/SessionBus.h"

namespace lumora {
namespace {

constexpr std::string_view kDisplayConfig = "org.gnome.Mutter.DisplayConfig";

// What the bus tells, only what was asked for (the match rules below).
constexpr std::string_view kMatchRules[] = {
    "type='signal',sender='org.gnome.Mutter.DisplayConfig',"
    "interface='org.gnome.Mutter.DisplayConfig',member='MonitorsChanged'",
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.gnome.Mutter.DisplayConfig'",
};

DbusConnection ConnectToSessionBus() {
    const std::optional<std::string> address = SessionBusAddress();
    if (!address) {
        // With no session bus address, construction throws before any watch exists.
        throw Error(ErrorKind::SessionBusMissing);
    }
    return DbusConnection(*address);
}

class MutterDisplayWatch : public SessionWatch {
public:
    MutterDisplayWatch() : bus_(ConnectToSessionBus()) {
        for (const std::string_view rule : kMatchRules) {
            // Signals reach this connection only through these AddMatch rules.
            bus_.CallBus("AddMatch", rule);
        }
    }

    int Descriptor() const override { return bus_.Descriptor(); }

    News Read() override {
        bool changed = false;
        bool mutterLeft = false;
        try {
            const bool open = bus_.Receive([&](const DbusSignal& signal) {
                if (signal.interface == kDisplayConfig && signal.member == "MonitorsChanged") {
                    changed = true;
                } else if (signal.interface == "org.freedesktop.DBus" &&
                           signal.member == "NameOwnerChanged" && signal.strings.size() == 3 &&
                           signal.strings[0] == kDisplayConfig && signal.strings[2].empty()) {
                    mutterLeft = true;
                }
            });
            // The session bus ends with the session, as mutter does.
            if (!open) {
                return News::SessionEnded;
            }
        } catch (const Error&) {
            return News::SessionEnded;  // the bus broke off
        }
        // Mutter leaving outweighs a layout change received in the same read.
        if (mutterLeft) {
            return News::SessionEnded;
        }
        return changed ? News::LayoutChanged : News::Nothing;
    }

private:
    DbusConnection bus_;
};

}  // namespace

std::unique_ptr<SessionWatch> WatchMutterDisplays() {
    return std::make_unique<MutterDisplayWatch>();
}

}  // namespace lumora
