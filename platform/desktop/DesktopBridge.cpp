#include "platform/desktop/DesktopBridge.h"

#include <string>
#include <thread>
#include <utility>

#include "platform/EnvironmentSeconds.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/RegistryNames.h"
#include "platform/desktop/CommandLineBackground.h"
#include "platform/desktop/GSettingsBackground.h"
#include "platform/desktop/HyprpaperBackground.h"
#include "platform/desktop/LockScreen.h"
#include "platform/desktop/PcmanfmQtBackground.h"
#include "platform/desktop/PlasmaShellBackground.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/SessionMonitors.h"
#include "platform/desktop/SwaybgBackground.h"
#include "platform/desktop/WallpaperSnapshot.h"
#include "platform/desktop/X11RootBackground.h"
#include "platform/desktop/XfconfBackground.h"

namespace lumora {

ServiceWait DesktopBackend::AwaitService(std::chrono::milliseconds bound) const {
    switch (AwaitSessionBusName(ServiceName(), bound)) {
        case BusNameWait::Owned:
            return ServiceWait::Running;
        case BusNameWait::TimedOut:
            return ServiceWait::TimedOut;
        case BusNameWait::BusUnreachable:
            break;
    }
    return ServiceWait::Unreachable;
}

std::unique_ptr<DesktopBackend> MakeDesktopBackend(const DetectedDesktop& desktop,
                                                   WallpaperServices services) {
    switch (desktop.kind) {
        case DesktopKind::Gnome:
            return std::make_unique<GSettingsBackground>(kGnomeBackground, std::move(services));
        case DesktopKind::Cinnamon:
            return std::make_unique<GSettingsBackground>(kCinnamonBackground, std::move(services));
        case DesktopKind::Mate:
            return std::make_unique<GSettingsBackground>(kMateBackground, std::move(services));
        case DesktopKind::Xfce:
            return std::make_unique<XfconfBackground>();
        case DesktopKind::Kde:
            return std::make_unique<PlasmaShellBackground>(std::move(services));
        case DesktopKind::Lxqt:
            return std::make_unique<PcmanfmQtBackground>(std::move(services));
        case DesktopKind::Sway:
            return std::make_unique<CommandLineBackground>();
        case DesktopKind::Wlroots:
            // Hyprland's own wallpaper program, where it runs, rather than a second one.
            if (auto socket = HyprpaperSocket()) {
                return std::make_unique<HyprpaperBackground>(std::move(*socket),
                                                             std::move(services));
            }
            return std::make_unique<SwaybgBackground>(desktop.name.empty() ? "Wayland"
                                                                           : desktop.name);
        case DesktopKind::PlainX11:
            return std::make_unique<X11RootBackground>(std::move(services.paint));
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

std::optional<std::vector<Monitor>> MonitorsToShowOn(const DetectedDesktop& desktop,
                                                     const DesktopBackend& backend) {
    if (!backend.ShowsEachMonitor()) {
        return std::nullopt;
    }
    std::vector<Monitor> monitors;
    try {
        monitors = SessionMonitors(desktop);
    } catch (const Error& error) {
        // GNOME on Wayland without XWayland, say: the desktop still places the one picture on
        // each monitor itself, as it did before monitors were read. The root window of plain
        // X11 and sway's outputs cannot do without theirs.
        const bool withoutDisplay = error.Kind() == ErrorKind::MonitorsWithoutDisplay ||
                                    error.Kind() == ErrorKind::MonitorsWithoutSession;
        if (withoutDisplay && backend.ReadsPictureFile() && desktop.kind != DesktopKind::Sway &&
            desktop.kind != DesktopKind::Wlroots) {
            return std::nullopt;
        }
        throw;
    }
    if (monitors.size() <= 1) {
        return std::nullopt;
    }
    return monitors;
}

namespace {

// Checked for every desktop, before its monitors are asked for: some (sway) accept a missing file
// without a word.
std::filesystem::path ExistingWallpaper(const DesktopValues& values) {
    auto picture = PathFromUtf8(values.wallpaper);
    if (!FileExists(picture)) {
        throw Error(
            ErrorKind::WallpaperFileMissing,
            {values.wallpaper, FullRegistryKeyName(RegistryRoot::CurrentUser, kDesktopKey)});
    }
    return picture;
}

// On each of `monitors` (MonitorsToShowOn) the picture the rotation gave it, or, without them, the
// one picture for the whole desktop.
void ShowPicture(const std::filesystem::path& picture, WallpaperPlacement placement,
                 DesktopBackend& backend, const std::optional<std::vector<Monitor>>& monitors,
                 const WallpaperServices& services) {
    if (monitors) {
        std::vector<MonitorPicture> pictures;
        if (services.picturesForMonitors) {
            pictures = services.picturesForMonitors(picture, placement, *monitors);
        } else {
            for (const Monitor& monitor : *monitors) {
                pictures.push_back({monitor, picture, placement});
            }
        }
        backend.ShowOnMonitors(pictures);
        return;
    }
    if (!backend.ReadsPictureFile() || backend.ComposesPicture(placement)) {
        backend.Show(picture, placement);
        return;
    }
    WallpaperSnapshot snapshot(picture);
    backend.Show(snapshot.Path(), placement);
    snapshot.Keep();
}

// LUMORA_DESKTOP_WAIT: whole seconds, for tests that must not wait long to see the error.
std::chrono::seconds ConfiguredServiceWait() {
    return EnvironmentSeconds("LUMORA_DESKTOP_WAIT").value_or(kDesktopServiceWait);
}

// Runs `show`. Its failure is checked for the desktop's service only then: while the service
// runs, a show costs nothing more. A service that does not answer yet is waited for and the show
// made once more; one that answers at once (or is started by the bus) gets the one more try too,
// as it may have come just after the failure. A service that runs but is still starting
// (StillStarting) is asked again, a quarter of a second apart, within the same bound.
void ShowOnceServiceRuns(const DesktopBackend& backend, const std::function<void()>& show) {
    const std::string_view service = backend.ServiceName();
    const std::chrono::seconds bound = ConfiguredServiceWait();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const auto notRunning = [&](const Error& failure) {
        return Error(
            ErrorKind::DesktopServiceNotRunning,
            {std::string(backend.Name()), std::string(service), std::to_string(bound.count())},
            failure);
    };
    try {
        show();
        return;
    } catch (const Error& failure) {
        if (service.empty()) {
            throw;
        }
        if (!backend.StillStarting(failure)) {
            switch (backend.AwaitService(bound)) {
                case ServiceWait::Running:
                    break;
                case ServiceWait::Unreachable:
                    throw;
                case ServiceWait::TimedOut:
                    throw notRunning(failure);
            }
        }
    }
    for (;;) {
        try {
            show();
            return;
        } catch (const Error& failure) {
            if (!backend.StillStarting(failure)) {
                throw;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                throw notRunning(failure);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

}  // namespace

bool ApplyDesktopValues(const Registry& registry, WallpaperServices services) {
    const DesktopValues values = ReadDesktopValues(registry);
    if (values.wallpaper.empty()) {
        return false;
    }
    const DetectedDesktop desktop = DetectSessionDesktop();
    auto backend = MakeDesktopBackend(desktop, services);
    if (!backend) {
        return false;
    }
    const auto picture = ExistingWallpaper(values);
    // The monitors are asked for with the show: sway's come from sway itself.
    ShowOnceServiceRuns(*backend, [&] {
        ShowPicture(picture, values.placement, *backend, MonitorsToShowOn(desktop, *backend),
                    services);
    });
    if (services.lockScreen) {
        ShowOnLockScreen(desktop, picture, values.placement);
    }
    return true;
}

}  // namespace lumora
