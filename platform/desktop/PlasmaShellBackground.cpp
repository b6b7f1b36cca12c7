#include "platform/desktop/PlasmaShellBackground.h"

#include <cstdio>
#include <memory>

#include "platform/Error.h"
#include "platform/desktop/SessionBus.h"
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

const char* FillModeFor(WallpaperPlacement placement) {
    return placement == WallpaperPlacement::Tiled       ? "3"
           : placement == WallpaperPlacement::Stretched ? "0"
                                                        : "6";
}

void Evaluate(const std::string& script) {
    std::optional<Error> failure;
    if (!SessionBusAddress()) {
        Fail(Error(ErrorKind::SessionBusMissing));
    }
    if (!CallOnSessionBus(
            {"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", 30000},
            GioFunctions().g_variant_new("(s)", script.c_str()), nullptr, failure)) {
        Fail(Error(ErrorKind::PlasmaScriptFailed, {}, *failure));
    }
}

}  // namespace

std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement) {
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           UriLiteral(picture) +
           ");\n"
           "    d.writeConfig(\"FillMode\", " +
           FillModeFor(placement) +
           ");\n"
           "}\n";
}

std::string PlasmaMonitorsScript(const std::vector<MonitorPicture>& monitors) {
    std::string pictures;
    std::string primary;
    for (const MonitorPicture& shown : monitors) {
        const std::string literal = std::string("{image: ") + UriLiteral(shown.picture) +
                                    ", fill: " + FillModeFor(shown.placement) + "}";
        pictures += (pictures.empty() ? "" : ", ") + literal;
        if (shown.monitor.primary || primary.empty()) {
            primary = literal;
        }
    }
    // Screens are matched by their order left to right (then top to bottom), as the monitors
    // are sorted: their geometries are in layout units, which a scale factor makes other than
    // the monitors' pixels.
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
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    var place = d.screen >= 0 ? placeOf(screenGeometry(d.screen)) : -1;\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    var shown = place >= 0 && place < pictures.length ? pictures[place] : primary;\n"
           "    d.writeConfig(\"Image\", shown.image);\n"
           "    d.writeConfig(\"FillMode\", shown.fill);\n"
           "}\n";
}

void PlasmaShellBackground::Show(const std::filesystem::path& picture,
                                 WallpaperPlacement placement) {
    Evaluate(PlasmaWallpaperScript(picture, placement));
}

void PlasmaShellBackground::ShowOnMonitors(const std::vector<MonitorPicture>& monitors) {
    WallpaperSnapshots snapshots;
    std::vector<MonitorPicture> shown;
    for (const MonitorPicture& monitor : monitors) {
        shown.push_back({monitor.monitor, snapshots.Of(monitor.picture), monitor.placement});
    }
    Evaluate(PlasmaMonitorsScript(shown));
    snapshots.Keep();
}

}  // namespace lumora
