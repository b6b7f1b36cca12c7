#include "platform/desktop/XfconfBackground.h"

#include <algorithm>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/desktop/WallpaperSnapshot.h"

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

void XfconfBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    const std::vector<std::string> folders = BackdropFolders(RunXfconfQuery({"-l"}).output);
    WallpaperSnapshots snapshots;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // RandR names every monitor of an output after it; a nameless one goes by its number,
        // as xfdesktop named monitors before it used their names.
        const std::string& name = monitors[i].monitor.name;
        const std::string picture = snapshots.Of(monitors[i].picture).string();
        for (const auto& folder :
             MonitorBackdropFolders(folders, name.empty() ? std::to_string(i) : name)) {
            RunXfconfQuery({"-p", folder + "last-image", "-n", "-t", "string", "-s", picture});
            RunXfconfQuery({"-p", folder + "image-style", "-n", "-t", "int", "-s",
                            std::string(StyleFor(monitors[i].placement))});
        }
    }
    snapshots.Keep();
}

void XfconfBackground::Show(const std::filesystem::path& picture, WallpaperPlacement placement) {
    // An empty channel lists nothing and still succeeds.
    std::vector<std::string> folders = BackdropFolders(RunXfconfQuery({"-l"}).output);
    if (folders.empty()) {
        folders.emplace_back("/backdrop/screen0/monitor0/workspace0/");
    }
    for (const auto& folder : folders) {
        RunXfconfQuery({"-p", folder + "last-image", "-n", "-t", "string", "-s", picture.string()});
        RunXfconfQuery({"-p", folder + "image-style", "-n", "-t", "int", "-s",
                        std::string(StyleFor(placement))});
    }
}

}  // namespace lumora
