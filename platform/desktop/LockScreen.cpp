/*
 * Puts a picture on the lock screen of GNOME or KDE Plasma. ShowOnLockScreen makes a lock-screen
 * WallpaperSnapshot of the picture and hands its path to that desktop's writer. It keeps the
 * snapshot only once the writer returns. Any Error on the way is wrapped in LockScreenNotShown,
 * naming the desktop. GNOME's screensaver schema is written through GSettingsBackground; for
 * Plasma, ShowOnKdeLockScreen edits kscreenlockerrc and reads each value back.
 */
#include "platform/desktop/LockScreen.h"

#include <memory>
#include <string>

#include "platform/Error.h"
#include "platform/desktop/GSettingsBackground.h"
#include "platform/desktop/GioLibrary.h"
#include "platform/desktop/KdeConfigFile.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/UserConfigFolder.h"
#include "platform/desktop/WallpaperSnapshot.h"

namespace lumora {
namespace {

// The screensaver schema names the lock screen's picture as the background schema does.
constexpr GSettingsBackgroundSchema kGnomeLockScreen{
    "GNOME", "org.gnome.desktop.screensaver", "picture-uri", "", "", "picture-options"};

// The image plugin's FillMode: Qt's Image.FillMode, as on the desktop.
std::string PlasmaFillMode(WallpaperPlacement placement) {
    switch (placement) {
        case WallpaperPlacement::Tiled:
            return "3";
        case WallpaperPlacement::Stretched:
            return "0";
        case WallpaperPlacement::Centred:
            break;
    }
    return "6";
}

void ShowOnKdeLockScreen(const std::filesystem::path& picture, WallpaperPlacement placement) {
    // GLib turns the file path into a URI; the unique_ptr frees the returned string with GFree.
    std::unique_ptr<gchar, GFree> uri(
        GioFunctions().g_filename_to_uri(picture.c_str(), nullptr, nullptr));
    // GLib returns null for a path it cannot convert, such as a relative one.
    if (!uri) {
        throw Error(ErrorKind::PlasmaPathNotUri, {picture.string()});
    }
    const std::filesystem::path file = KdeLockScreenConfigPath();
    // The image plugin only reads its group while it is the greeter's plugin.
    SetKdeConfigValues(file, {"Greeter"}, {{"WallpaperPlugin", "org.kde.image"}});
    const KdeConfigGroup image = {"Greeter", "Wallpaper", "org.kde.image", "General"};
    const KdeConfigValues values = {{"Image", uri.get()}, {"FillMode", PlasmaFillMode(placement)}};
    // Image and FillMode are set in one call, so the file is replaced once for both.
    SetKdeConfigValues(file, image, values);
    for (const auto& [key, value] : values) {
        // A key that is missing on reading back fails the comparison and is reported with an empty
        // kept value.
        const auto kept = ReadKdeConfigValue(file, image, key);
        if (kept != value) {
            throw Error(ErrorKind::DesktopSettingNotKept, {key, kept.value_or("")});
        }
    }
}

}  // namespace

std::filesystem::path KdeLockScreenConfigPath() {
    const auto config = UserConfigFolder();
    if (!config) {
        throw Error(ErrorKind::UserConfigFolderUnknown);
    }
    return *config / "kscreenlockerrc";
}

bool ShowOnLockScreen(const DetectedDesktop& desktop, const std::filesystem::path& picture,
                      WallpaperPlacement placement) {
    // Other desktops return false before any snapshot is made.
    if (desktop.kind != DesktopKind::Gnome && desktop.kind != DesktopKind::Kde) {
        return false;
    }
    const std::string_view name = desktop.kind == DesktopKind::Gnome ? "GNOME" : "KDE Plasma";
    try {
        WallpaperSnapshot snapshot(picture, SnapshotUse::LockScreen);
        if (desktop.kind == DesktopKind::Gnome) {
            GSettingsBackground(kGnomeLockScreen).Show(snapshot.Path(), placement);
        } else {
            ShowOnKdeLockScreen(snapshot.Path(), placement);
        }
        // Reached only when Show did not throw; on an Error the snapshot is not kept.
        snapshot.Keep();
    } catch (const Error& reason) {
        throw Error(ErrorKind::LockScreenNotShown, {std::string(name)}, reason);
    }
    return true;
}

}  // namespace lumora
