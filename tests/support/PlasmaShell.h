#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/DesktopServices.h"

namespace lumora::test {

// plasmashell run for real, as a KDE Plasma 5 session runs it though without kwin: on an Xvfb
// screen of its own, with a session bus (that starts KDE's services) and home, configuration,
// data, cache and runtime folders of its own under `folder`. Its configuration starts empty, so it
// lays out its default desktop and panel. Stopped with everything it started when this ends.
class RealPlasmaShell {
public:
    // Starts it and, unless `awaitDesktop` is false, waits (at most 60 s) until a script sees a
    // desktop on a screen.
    RealPlasmaShell(const std::filesystem::path& folder, int width, int height,
                    bool awaitDesktop = true);
    // The same on two real screens, laid out as kTwoMonitors (TwoMonitors.h): Xorg with its dummy
    // driver, whose two RandR outputs Qt takes for screens (Xvfb has one output, and monitors made
    // on it with xrandr --setmonitor are no screens to Qt).
    explicit RealPlasmaShell(const std::filesystem::path& folder);
    ~RealPlasmaShell();
    RealPlasmaShell(const RealPlasmaShell&) = delete;
    RealPlasmaShell& operator=(const RealPlasmaShell&) = delete;

    // What kept it from running (plasmashell or Xvfb missing, a start that failed); empty when it
    // runs.
    const std::string& Problem() const { return problem_; }
    const std::string& Display() const { return display_->name; }
    const std::string& BusAddress() const { return bus_->address; }
    // Where plasmashell keeps plasma-org.kde.plasma.desktop-appletsrc.
    std::filesystem::path ConfigHome() const { return folder_ / "config"; }

    // What the script printed; nothing when plasmashell did not run it, `failure` then says why.
    std::optional<std::string> Evaluate(const std::string& script,
                                        std::string* failure = nullptr) const;

private:
    std::vector<std::string> SessionEnvironment() const;
    void StartShell(bool awaitDesktop);

    std::filesystem::path folder_;
    std::optional<VirtualDisplay> display_;
    std::optional<SessionBus> bus_;
    pid_t shell_ = -1;
    std::string problem_;
};

// One group of a KDE configuration file ("[Containments][1][Wallpaper][org.kde.image][General]"):
// its entries "key=value", as the file holds them; empty when the file or the group is missing.
std::vector<std::string> KdeConfigGroup(const std::filesystem::path& file,
                                        const std::string& group);

}  // namespace lumora::test
