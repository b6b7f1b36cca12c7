#include "platform/desktop/PlasmaShellBackground.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/Error.h"
#include "platform/desktop/DesktopDetection.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/SessionMonitors.h"
#include "platform/desktop/SpannedImage.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

// A JavaScript string literal: every character outside printable ASCII, and the quote and the
// backslash, written as an escape, so no file name can end the literal.
std::string ScriptLiteral(std::string_view text) {
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            literal += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            literal += escape;
        }
    }
    return literal + "\"";
}

[[noreturn]] void Fail(const Error& reason) {
    throw Error(ErrorKind::PlasmaFailed, {}, reason);
}

// The picture's file:// URI as a script literal.
std::string UriLiteral(const std::filesystem::path& picture) {
    std::unique_ptr<gchar, GFree> uri(
        GioFunctions().g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    if (!uri) {
        Fail(Error(ErrorKind::PlasmaPathNotUri, {picture.string()}));
    }
    // A URI is ASCII, so the byte escapes of ScriptLiteral are whole characters.
    return ScriptLiteral(uri.get());
}

std::string PictureLiteral(const std::filesystem::path& picture, WallpaperPlacement placement) {
    return "{image: " + UriLiteral(picture) +
           ", fill: " + std::to_string(PlasmaFillMode(placement)) + "}";
}

// What the script printed; Error when plasmashell did not run it.
std::string Evaluate(const std::string& script) {
    std::optional<Error> failure;
    if (!SessionBusAddress()) {
        Fail(Error(ErrorKind::SessionBusMissing));
    }
    const GioFunctionTable& gio = GioFunctions();
    const GVariantPtr reply = CallOnSessionBus(
        {"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", 30000},
        gio.g_variant_new("(s)", script.c_str()), reinterpret_cast<const GVariantType*>("(s)"),
        failure);
    if (!reply) {
        Fail(Error(ErrorKind::PlasmaScriptFailed, {}, *failure));
    }
    const gchar* printed = nullptr;
    gio.g_variant_get(reply.get(), "(&s)", &printed);
    return printed ? printed : "";
}

// The printed lines, each split at its tabs.
std::vector<std::vector<std::string>> PrintedFields(std::string_view printed) {
    std::vector<std::vector<std::string>> lines;
    while (!printed.empty()) {
        const std::size_t end = std::min(printed.find('\n'), printed.size());
        std::string_view line = printed.substr(0, end);
        printed.remove_prefix(std::min(end + 1, printed.size()));
        std::vector<std::string> fields;
        for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
            fields.emplace_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        fields.emplace_back(line);
        lines.push_back(std::move(fields));
    }
    return lines;
}

// Runs a script of PlasmaMonitorsScript's kind and checks what it read back.
void EvaluateAndCheck(const std::string& script) {
    int onScreens = 0;
    for (const std::vector<std::string>& fields : PrintedFields(Evaluate(script))) {
        if (fields.size() == 4 && fields[0] == "not kept") {
            Fail(Error(ErrorKind::DesktopSettingNotKept,
                       {"[Containments][" + fields[1] + "] " + fields[2], fields[3]}));
        }
        if (fields.size() == 2 && fields[0] == "desktops on screens") {
            onScreens = std::atoi(fields[1].c_str());
        }
    }
    if (onScreens <= 0) {
        Fail(Error(ErrorKind::PlasmaNoDesktop));
    }
}

// Sets each desktop's picture, then reads back what the desktop keeps: `pictures` (a script
// array of {image, fill}, by the screens' places left to right) and `primary` for the rest.
std::string ShowAndReadBackScript(const std::string& pictures, const std::string& primary) {
    return "var pictures = [" + pictures +
           "];\n"
           "var primary = " +
           primary +
           ";\n"
           "var all = desktops();\n"
           "var places = [];\n"
           "function placeOf(g) {\n"
           "    for (var j = 0; j < places.length; j++) {\n"
           "        if (places[j].x == g.x && places[j].y == g.y) return j;\n"
           "    }\n"
           "    return -1;\n"
           "}\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    if (all[i].screen >= 0) {\n"
           "        var g = screenGeometry(all[i].screen);\n"
           "        if (placeOf(g) < 0) places.push({x: g.x, y: g.y});\n"
           "    }\n"
           "}\n"
           "places.sort(function (a, b) { return a.x != b.x ? a.x - b.x : a.y - b.y; });\n"
           "var onScreens = 0;\n"
           "function check(d, key, wanted, kept) {\n"
           "    if (String(kept) != String(wanted)) {\n"
           "        print(\"not kept\\t\" + d.id + \"\\t\" + key + \"\\t\" + kept + \"\\n\");\n"
           "    }\n"
           "}\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    var place = d.screen >= 0 ? placeOf(screenGeometry(d.screen)) : -1;\n"
           "    if (d.screen >= 0) onScreens++;\n"
           "    var shown = place >= 0 && place < pictures.length ? pictures[place] : primary;\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", shown.image);\n"
           "    d.writeConfig(\"FillMode\", shown.fill);\n"
           "    check(d, \"wallpaperplugin\", \"org.kde.image\", d.wallpaperPlugin);\n"
           "    check(d, \"[Wallpaper][org.kde.image][General] Image\", shown.image,\n"
           "          d.readConfig(\"Image\"));\n"
           "    check(d, \"[Wallpaper][org.kde.image][General] FillMode\", shown.fill,\n"
           "          d.readConfig(\"FillMode\"));\n"
           "}\n"
           "print(\"desktops on screens\\t\" + onScreens + \"\\n\");\n";
}

// The containment ids a script printed, one a line.
std::vector<std::string> PrintedIds(std::string_view printed) {
    std::vector<std::string> ids;
    for (const std::vector<std::string>& fields : PrintedFields(printed)) {
        if (fields.size() == 1 && !fields[0].empty()) {
            ids.push_back(fields[0]);
        }
    }
    return ids;
}

}  // namespace

int PlasmaFillMode(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return 3;
        case WallpaperPlacement::Stretched:
            return 0;
        case WallpaperPlacement::Centred:
            break;
    }
    return 6;
}

bool PlasmaWithoutTiling() {
    const char* version = std::getenv("KDE_SESSION_VERSION");
    return version != nullptr && std::atoi(version) >= 6;
}

std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement) {
    return ShowAndReadBackScript("", PictureLiteral(picture, placement));
}

std::string PlasmaMonitorsScript(const std::vector<MonitorPicture>& monitors) {
    std::string pictures;
    std::string primary;
    for (const MonitorPicture& shown : monitors) {
        const std::string literal = PictureLiteral(shown.picture, shown.placement);
        pictures += (pictures.empty() ? "" : ", ") + literal;
        if (shown.monitor.primary || primary.empty()) {
            primary = literal;
        }
    }
    // Screens are matched by their order left to right (then top to bottom), as the monitors
    // are sorted: their geometries are in layout units, which a scale factor makes other than
    // the monitors' pixels.
    return ShowAndReadBackScript(pictures, primary);
}

bool PlasmaShellBackground::StillStarting(const Error& failure) const {
    return failure.Kind() == ErrorKind::PlasmaFailed && failure.Cause() != nullptr &&
           failure.Cause()->Kind() == ErrorKind::PlasmaNoDesktop;
}

bool PlasmaShellBackground::ComposesPicture(WallpaperPlacement placement) const {
    return placement == WallpaperPlacement::Tiled && PlasmaWithoutTiling();
}

std::vector<MonitorPicture> PlasmaShellBackground::WithoutTiling(
    const std::vector<MonitorPicture>& monitors,
    std::vector<std::unique_ptr<WallpaperSnapshot>>& composed) const {
    std::vector<MonitorPicture> shown = monitors;
    if (!PlasmaWithoutTiling()) {
        return shown;
    }
    for (MonitorPicture& monitor : shown) {
        if (monitor.placement != WallpaperPlacement::Tiled) {
            continue;
        }
        const ScreenImage tiled = ComposeMonitorImage(monitor, services_.paint);
        composed.push_back(std::make_unique<WallpaperSnapshot>(
            ".bmp",
            [&](const std::filesystem::path& path) { services_.writeBitmap(path, tiled); }));
        // As large as the monitor: stretched, it covers it at every scale factor.
        monitor.picture = composed.back()->Path();
        monitor.placement = WallpaperPlacement::Stretched;
    }
    return shown;
}

void PlasmaShellBackground::Show(const std::filesystem::path& picture,
                                 WallpaperPlacement placement) {
    if (ComposesPicture(placement)) {
        // The one screen's size: the X screen, as the wallpaper was prepared for.
        DetectedDesktop plasma;
        plasma.kind = DesktopKind::Kde;
        const std::vector<Monitor> screens = SessionMonitors(plasma);
        std::vector<MonitorPicture> one;
        for (const Monitor& screen : screens) {
            one.push_back({screen, picture, placement});
        }
        ShowOnMonitors(one);
        return;
    }
    EvaluateAndCheck(PlasmaWallpaperScript(picture, placement));
}

void PlasmaShellBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    // Composed before the desktop is touched: a bad picture leaves it as it was. The composed
    // bitmaps are handed over as snapshots of their own, and go when those are kept.
    std::vector<std::unique_ptr<WallpaperSnapshot>> composed;
    const std::vector<MonitorPicture> pictures = WithoutTiling(monitors, composed);
    WallpaperSnapshots snapshots;
    std::vector<MonitorPicture> shown;
    for (const MonitorPicture& monitor : pictures) {
        shown.push_back({monitor.monitor, snapshots.Of(monitor.picture), monitor.placement});
    }
    EvaluateAndCheck(PlasmaMonitorsScript(shown));
    snapshots.Keep();
}

std::vector<std::string> SwitchPlasmaSlideshowsOff() {
    return PrintedIds(
        Evaluate("var all = desktops();\n"
                 "for (var i = 0; i < all.length; i++) {\n"
                 "    if (all[i].wallpaperPlugin == \"org.kde.slideshow\") {\n"
                 "        all[i].wallpaperPlugin = \"org.kde.image\";\n"
                 "        print(all[i].id + \"\\n\");\n"
                 "    }\n"
                 "}\n"));
}

void SwitchPlasmaSlideshowsOn(const std::vector<std::string>& desktopIds) {
    std::string ids;
    for (const std::string& id : desktopIds) {
        // Ids are numbers: anything else was never ours and is passed over.
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos) {
            ids += (ids.empty() ? "" : ", ") + id;
        }
    }
    if (ids.empty()) {
        return;
    }
    Evaluate("var ids = [" + ids +
             "];\n"
             "for (var i = 0; i < ids.length; i++) {\n"
             "    var d = desktopById(ids[i]);\n"
             "    if (d) d.wallpaperPlugin = \"org.kde.slideshow\";\n"
             "}\n");
}

}  // namespace lumora
