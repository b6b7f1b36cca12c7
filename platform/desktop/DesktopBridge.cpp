#include "platform/desktop/DesktopBridge.h"

#include <string>
#include <utility>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/RegistryNames.h"
#include "platform/desktop/CommandLineBackground.h"
#include "platform/desktop/GSettingsBackground.h"
#include "platform/desktop/PlasmaShellBackground.h"
#include "platform/desktop/WallpaperSnapshot.h"
#include "platform/desktop/X11RootBackground.h"
#include "platform/desktop/XfconfBackground.h"

namespace lumora {

std::unique_ptr<DesktopBackend> MakeDesktopBackend(const DetectedDesktop& desktop,
                                                   ScreenPainter painter) {
    switch (desktop.kind) {
        case DesktopKind::Gnome:
            return std::make_unique<GSettingsBackground>(kGnomeBackground);
        case DesktopKind::Cinnamon:
            return std::make_unique<GSettingsBackground>(kCinnamonBackground);
        case DesktopKind::Mate:
            return std::make_unique<GSettingsBackground>(kMateBackground);
        case DesktopKind::Xfce:
            return std::make_unique<XfconfBackground>();
        case DesktopKind::Kde:
            return std::make_unique<PlasmaShellBackground>();
        case DesktopKind::Lxqt:
            return std::make_unique<CommandLineBackground>(CommandLineBackground::Desktop::Lxqt);
        case DesktopKind::Sway:
            return std::make_unique<CommandLineBackground>(CommandLineBackground::Desktop::Sway);
        case DesktopKind::PlainX11:
            return std::make_unique<X11RootBackground>(std::move(painter));
        case DesktopKind::None:
            return nullptr;
        case DesktopKind::Unsupported:
            break;
    }
    const Error problem = desktop.problem.value_or(Error(ErrorKind::DesktopNotRecognised));
    if (desktop.description.empty()) {
        throw Error(ErrorKind::DesktopUnsupportedWithoutSession, {}, problem);
    }
    throw Error(ErrorKind::DesktopUnsupported, {desktop.description}, problem);
}

bool ShowDesktopValues(const DesktopValues& values, DesktopBackend& backend) {
    if (values.wallpaper.empty()) {
        return false;
    }
    const auto picture = PathFromUtf8(values.wallpaper);
    // Checked here for every desktop: some (sway) accept a missing file without a word.
    if (!FileExists(picture)) {
        throw Error(
            ErrorKind::WallpaperFileMissing,
            {values.wallpaper, FullRegistryKeyName(RegistryRoot::CurrentUser, kDesktopKey)});
    }
    if (!backend.ReadsPictureFile()) {
        backend.Show(picture, values.placement);
        return true;
    }
    WallpaperSnapshot snapshot(picture);
    backend.Show(snapshot.Path(), values.placement);
    snapshot.Keep();
    return true;
}

bool ApplyDesktopValues(const Registry& registry, ScreenPainter painter) {
    const DesktopValues values = ReadDesktopValues(registry);
    if (values.wallpaper.empty()) {
        return false;
    }
    auto backend = MakeDesktopBackend(DetectDesktop(), std::move(painter));
    return backend && ShowDesktopValues(values, *backend);
}

}  // namespace lumora
