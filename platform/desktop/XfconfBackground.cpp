#include "platform/desktop/XfconfBackground.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/desktop/WallpaperSnapshot.h"
#include "platform/desktop/X11Monitors.h"

namespace lumora {
namespace {

constexpr std::string_view kChannel = "xfce4-desktop";

// xfdesktop's image styles: 1 centred, 2 tiled, 3 stretched.
std::string_view StyleFor(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return "2";
        case WallpaperPlacement::Stretched:
            return "3";
        case WallpaperPlacement::Centred:
            break;
    }
    return "1";
}

}  // namespace

ProcessOutcome RunXfconfQuery(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"xfconf-query", "-c", std::string(kChannel)});
    ProcessOutcome outcome = RunChildProcess(arguments);
    if (!outcome.Succeeded()) {
        throw Error(ErrorKind::XfconfFailed, {}, ProcessFailure(outcome));
    }
    return outcome;
}

std::vector<std::string> BackdropFolders(std::string_view propertyList) {
    std::vector<std::string> folders;
    while (!propertyList.empty()) {
        const std::size_t end = propertyList.find('\n');
        std::string_view line = propertyList.substr(0, end);
        propertyList.remove_prefix(end == std::string_view::npos ? propertyList.size() : end + 1);
        if (!line.starts_with("/backdrop/")) {
            continue;
        }
        const std::size_t workspace = line.find("/workspace");
        if (workspace == std::string_view::npos) {
            continue;
        }
        const std::size_t folderEnd = line.find('/', workspace + 1);
        if (folderEnd == std::string_view::npos) {
            continue;
        }
        std::string folder(line.substr(0, folderEnd + 1));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

std::vector<std::string> MonitorBackdropFolders(const std::vector<std::string>& folders,
                                                std::string_view monitorName) {
    const std::string monitor = "/monitor" + std::string(monitorName) + "/";
    std::vector<std::string> found;
    for (const auto& folder : folders) {
        // Matched with the slashes round the name, or HDMI-1 would take HDMI-10's.
        if (folder.find(monitor) != std::string::npos) {
            found.push_back(folder);
        }
    }
    if (found.empty()) {
        found.push_back("/backdrop/screen0" + monitor + "workspace0/");
    }
    return found;
}

namespace {

// One property to write, of an xfconf type, and the value it must then read.
struct XfconfWrite {
    std::string property;
    const char* type;
    std::string value;
};

void AddBackdrop(std::vector<XfconfWrite>& writes, const std::string& folder,
                 const std::string& picture, WallpaperPlacement placement) {
    writes.push_back({folder + "last-image", "string", picture});
    writes.push_back({folder + "image-style", "int", std::string(StyleFor(placement))});
}

// Writes, then reads the channel back once (one more xfconf-query): a property that does not read
// what was written fails, naming it, as a change the desktop did not keep.
void WriteAndReadBack(const std::vector<XfconfWrite>& writes) {
    for (const XfconfWrite& write : writes) {
        RunXfconfQuery({"-p", write.property, "-n", "-t", write.type, "-s", write.value});
    }
    const std::map<std::string, std::string> kept =
        ListedValues(RunXfconfQuery({"-l", "-v"}).output);
    for (const XfconfWrite& write : writes) {
        const auto found = kept.find(write.property);
        if (found == kept.end() || found->second != write.value) {
            throw Error(ErrorKind::XfconfFailed, {},
                        Error(ErrorKind::DesktopSettingNotKept,
                              {write.property, found == kept.end() ? "" : found->second}));
        }
    }
}

// The outputs xfdesktop draws on, each a monitor named after its output; nothing when they
// cannot be read (no X display).
std::optional<std::vector<Monitor>> DisplayOutputs() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return std::nullopt;
    }
    try {
        std::vector<Monitor> outputs = X11Outputs(display);
        if (!outputs.empty()) {
            return outputs;
        }
    } catch (const Error&) {
        // As a session without a display: every backdrop the channel has may be shown.
    }
    return std::nullopt;
}

bool Contains(const Monitor& monitor, std::int32_t x, std::int32_t y) {
    return x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y &&
           y < monitor.y + monitor.height;
}

}  // namespace

std::map<std::string, std::string> ListedValues(std::string_view listing) {
    std::map<std::string, std::string> values;
    while (!listing.empty()) {
        const std::size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
        const std::size_t nameEnd = line.find(' ');
        if (nameEnd == std::string_view::npos) {
            values.emplace(line, "");
            continue;
        }
        const std::size_t value = line.find_first_not_of(' ', nameEnd);
        values.emplace(line.substr(0, nameEnd),
                       value == std::string_view::npos ? "" : line.substr(value));
    }
    return values;
}

bool HasMonitorBackdrop(const std::vector<std::string>& folders, std::string_view monitorName) {
    const std::string monitor = "/monitor" + std::string(monitorName) + "/";
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return folder.find(monitor) != std::string::npos;
    });
}

void XfconfBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    const std::vector<std::string> folders = BackdropFolders(RunXfconfQuery({"-l"}).output);
    const std::vector<Monitor> outputs = DisplayOutputs().value_or(std::vector<Monitor>{});
    WallpaperSnapshots snapshots;
    std::vector<XfconfWrite> writes;
    std::vector<std::string> shownNames;
    const auto show = [&](const std::string& name, const MonitorPicture& shown) {
        if (std::find(shownNames.begin(), shownNames.end(), name) != shownNames.end()) {
            return;
        }
        shownNames.push_back(name);
        const std::string picture = snapshots.Of(shown.picture).string();
        for (const auto& folder : MonitorBackdropFolders(folders, name)) {
            AddBackdrop(writes, folder, picture, shown.placement);
        }
    };
    // xfdesktop draws each output as a monitor of its own, named after the output: it shows the
    // picture of the monitor its centre lies in. A monitor made with xrandr --setmonitor has no
    // output of its own, and xfdesktop never reads a backdrop named after it.
    std::vector<bool> covered(monitors.size(), false);
    for (const Monitor& output : outputs) {
        const std::int32_t x = output.x + output.width / 2;
        const std::int32_t y = output.y + output.height / 2;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            if (Contains(monitors[i].monitor, x, y)) {
                covered[i] = true;
                show(output.name, monitors[i]);
                break;
            }
        }
    }
    // A monitor no output was found in goes by its RandR name (its number when nameless, as
    // xfdesktop named monitors before it used their names), as does one the channel already
    // names so.
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::string& name = monitors[i].monitor.name;
        const std::string shownName = name.empty() ? std::to_string(i) : name;
        if (!covered[i] || HasMonitorBackdrop(folders, shownName)) {
            show(shownName, monitors[i]);
        }
    }
    WriteAndReadBack(writes);
    snapshots.Keep();
}

void XfconfBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    // An empty channel lists nothing and still succeeds.
    const std::vector<std::string> folders = BackdropFolders(RunXfconfQuery({"-l"}).output);
    std::vector<std::string> shown;
    if (const auto outputs = DisplayOutputs()) {
        // The backdrops of the outputs shown now, as xfdesktop names them; a monitor that is not
        // connected keeps its own for when it comes back.
        for (const Monitor& output : *outputs) {
            for (const auto& folder : MonitorBackdropFolders(folders, output.name)) {
                shown.push_back(folder);
            }
        }
    } else {
        shown = folders;
        if (shown.empty()) {
            shown.emplace_back("/backdrop/screen0/monitor0/workspace0/");
        }
    }
    std::vector<XfconfWrite> writes;
    for (const auto& folder : shown) {
        AddBackdrop(writes, folder, picture.string(), placement);
    }
    WriteAndReadBack(writes);
}

}  // namespace lumora
