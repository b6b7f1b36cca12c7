/*
 * Reads the session's outputs with two round trips on a raw WaylandConnection. The first collects
 * the registry's globals. Then wl_output and the xdg-output manager are bound and an xdg output is
 * requested per wl_output. The second round trip fills one Output record per wl_output from their
 * events. Outputs with a current mode become Monitors, preferring the logical position and
 * swapping size when turned. Whether layer-shell is offered is also reported.
 */
#include "platform/desktop/WaylandOutputs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace lumora {
namespace {

constexpr std::uint32_t kDisplay = 1;
constexpr std::uint16_t kDisplayGetRegistry = 1;
constexpr std::uint16_t kRegistryBind = 0;
constexpr std::uint16_t kRegistryGlobal = 0;
constexpr std::uint16_t kOutputGeometry = 0;
constexpr std::uint16_t kOutputMode = 1;
constexpr std::uint16_t kOutputName = 4;
constexpr std::uint32_t kModeCurrent = 1;
constexpr std::uint16_t kXdgOutputManagerGet = 1;
constexpr std::uint16_t kXdgOutputPosition = 0;
constexpr std::uint16_t kXdgOutputName = 3;

struct Global {
    std::uint32_t name;
    std::string interface;
    std::uint32_t version;
};

struct Output {
    std::uint32_t id = 0;
    std::uint32_t xdgId = 0;
    std::string name;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> logicalPosition;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool turned = false;
};

}  // namespace

WaylandSession ReadWaylandSession(const EnvironmentLookup& environment) {
    WaylandConnection connection(environment);
    // The registry sends one global event per interface. The roundtrip makes sure all have arrived
    // before any bind.
    const std::uint32_t registry = connection.NewId();
    connection.Send(kDisplay, kDisplayGetRegistry, WaylandRequest().Uint(registry));
    std::vector<Global> globals;
    connection.Roundtrip([&](std::uint32_t object, std::uint16_t opcode, WaylandArguments& args) {
        if (object == registry && opcode == kRegistryGlobal) {
            Global global;
            global.name = args.Uint();
            global.interface = args.String();
            global.version = args.Uint();
            globals.push_back(std::move(global));
        }
    });

    WaylandSession session;
    std::vector<Output> outputs;
    std::uint32_t xdgManager = 0;
    // Binds at the lower of the compositor's version and ours. This way an older compositor is
    // never asked for more than it offers; e.g. wl_output offered at 3 is bound at 3 and sends no
    // name event.
    const auto bind = [&](const Global& global, std::uint32_t version) {
        const std::uint32_t id = connection.NewId();
        connection.Send(registry, kRegistryBind,
                        WaylandRequest()
                            .Uint(global.name)
                            .String(global.interface)
                            .Uint(std::min(global.version, version))
                            .Uint(id));
        return id;
    };
    for (const Global& global : globals) {
        if (global.interface == "zwlr_layer_shell_v1") {
            session.layerShell = true;
        } else if (global.interface == kWaylandOutputInterface) {
            outputs.push_back({});
            outputs.back().id = bind(global, 4);
        } else if (global.interface == "zxdg_output_manager_v1") {
            xdgManager = bind(global, 3);
        }
    }
    // Without the manager, xdgId stays 0, which no object has, so positions come from wl_output
    // geometry.
    if (xdgManager != 0) {
        for (Output& output : outputs) {
            output.xdgId = connection.NewId();
            connection.Send(xdgManager, kXdgOutputManagerGet,
                            WaylandRequest().Uint(output.xdgId).Uint(output.id));
        }
    }
    connection.Roundtrip([&](std::uint32_t object, std::uint16_t opcode, WaylandArguments& args) {
        for (Output& output : outputs) {
            if (object == output.id && opcode == kOutputGeometry) {
                output.x = args.Int();
                output.y = args.Int();
                args.Int();  // physical width, height in millimetres
                args.Int();
                args.Int();     // subpixel
                args.String();  // make, model
                args.String();
                // Arguments must be read in wire order, so the unused ones above are still
                // consumed. Transforms 1, 3, 5 and 7 are the turned ones, e.g. 5 & 1 = 1.
                output.turned = (args.Int() & 1) != 0;  // 90 or 270, flipped or not
            } else if (object == output.id && opcode == kOutputMode) {
                // Only the current mode sets the size. Other modes the compositor lists are
                // skipped after their flags.
                if ((args.Uint() & kModeCurrent) != 0) {
                    output.width = args.Int();
                    output.height = args.Int();
                }
            } else if (object == output.id && opcode == kOutputName) {
                output.name = args.String();
            } else if (object == output.xdgId && opcode == kXdgOutputPosition) {
                // x gets its own variable so it is read before y. Two Int() calls inside one
                // emplace would have no guaranteed order.
                const std::int32_t x = args.Int();
                output.logicalPosition.emplace(x, args.Int());
            } else if (object == output.xdgId && opcode == kXdgOutputName && output.name.empty()) {
                output.name = args.String();
            }
        }
    });
    for (const Output& output : outputs) {
        if (output.width <= 0 || output.height <= 0) {
            continue;  // no current mode: not shown
        }
        // Size in screen orientation: a 1920x1080 current mode with transform 90 gives a monitor
        // 1080 wide and 1920 high.
        Monitor monitor{output.name,
                        output.logicalPosition ? output.logicalPosition->first : output.x,
                        output.logicalPosition ? output.logicalPosition->second : output.y,
                        output.turned ? output.height : output.width,
                        output.turned ? output.width : output.height,
                        false};
        session.outputs.push_back(std::move(monitor));
    }
    // The protocol names no primary output, so the first in registry order is marked.
    if (!session.outputs.empty()) {
        session.outputs.front().primary = true;
    }
    return session;
}

}  // namespace lumora
