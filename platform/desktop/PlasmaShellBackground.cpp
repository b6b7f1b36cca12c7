#include "platform/desktop/PlasmaShellBackground.h"

#include <cstdio>
#include <memory>

#include "platform/Error.h"
#include "platform/desktop/SessionBus.h"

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

}  // namespace

std::string PlasmaWallpaperScript(const std::filesystem::path& picture,
                                  WallpaperPlacement placement) {
    std::unique_ptr<gchar, GFree> uri(g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    if (!uri) {
        Fail(Error(ErrorKind::PlasmaPathNotUri, {picture.string()}));
    }
    const char* fillMode = placement == WallpaperPlacement::Tiled       ? "3"
                           : placement == WallpaperPlacement::Stretched ? "0"
                                                                        : "6";
    // A URI is ASCII, so the byte escapes above are whole characters.
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           ScriptLiteral(uri.get()) +
           ");\n"
           "    d.writeConfig(\"FillMode\", " +
           fillMode +
           ");\n"
           "}\n";
}

void PlasmaShellBackground::Show(const std::filesystem::path& picture,
                                 WallpaperPlacement placement) {
    const std::string script = PlasmaWallpaperScript(picture, placement);
    std::optional<Error> failure;
    if (!SessionBusAddress()) {
        Fail(Error(ErrorKind::SessionBusMissing));
    }
    if (!CallOnSessionBus(
            {"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript", 30000},
            g_variant_new("(s)", script.c_str()), nullptr, failure)) {
        Fail(Error(ErrorKind::PlasmaScriptFailed, {}, *failure));
    }
}

}  // namespace lumora
