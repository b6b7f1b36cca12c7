#include "platform/desktop/SwayOutputs.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/desktop/JsonText.h"

namespace lumora {
namespace {

constexpr const char* kCommand = "swaymsg -t get_outputs";

[[noreturn]] void Fail(const Error& reason, std::string_view output) {
    // Enough of the output to recognise it, never megabytes of it.
    constexpr std::size_t kQuoted = 200;
    std::string quoted(output.substr(0, kQuoted));
    if (output.size() > kQuoted) {
        quoted += "...";
    }
    throw Error(ErrorKind::SwayOutputsMalformed, {kCommand, quoted}, reason);
}

// A whole number that fits a coordinate; nothing for anything else (a string, 1e30, 2.5).
std::optional<std::int32_t> Coordinate(const JsonValue* value) {
    const double* number = value ? value->Number() : nullptr;
    if (!number || std::trunc(*number) != *number ||
        std::abs(*number) > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*number);
}

}  // namespace

std::vector<Monitor> SwayOutputsFromJson(std::string_view json) {
    std::optional<Error> problem;
    const std::optional<JsonValue> document = ParseJson(json, problem);
    if (!document) {
        Fail(Error(ErrorKind::SwayOutputsNotJson, {}, *problem), json);
    }
    const JsonValue::Array* outputs = document->Elements();
    if (!outputs) {
        Fail(Error(ErrorKind::SwayOutputsNotAList), json);
    }
    std::vector<Monitor> monitors;
    for (const JsonValue& output : *outputs) {
        const bool* active = output.Member("active") ? output.Member("active")->Boolean() : nullptr;
        // Disabled outputs show nothing; an output that does not say is taken as shown.
        if (active && !*active) {
            continue;
        }
        const JsonValue* nameValue = output.Member("name");
        const std::string* name = nameValue ? nameValue->String() : nullptr;
        const JsonValue* rect = output.Member("rect");
        const auto x = Coordinate(rect ? rect->Member("x") : nullptr);
        const auto y = Coordinate(rect ? rect->Member("y") : nullptr);
        const auto rectWidth = Coordinate(rect ? rect->Member("width") : nullptr);
        const auto rectHeight = Coordinate(rect ? rect->Member("height") : nullptr);
        if (!name || name->empty() || !x || !y || !rectWidth || !rectHeight) {
            Fail(Error(ErrorKind::SwayOutputWithoutNameOrRect), json);
        }
        Monitor monitor{*name, *x, *y, 0, 0, false};
        // "rect" is in layout units: the mode divided by "scale" and turned. The mode is the
        // picture's own size; without it (never seen, but the field is optional) the scale
        // gives it back, rounded as sway rounds.
        const JsonValue* mode = output.Member("current_mode");
        const auto modeWidth = Coordinate(mode ? mode->Member("width") : nullptr);
        const auto modeHeight = Coordinate(mode ? mode->Member("height") : nullptr);
        if (modeWidth && modeHeight && *modeWidth > 0 && *modeHeight > 0) {
            const JsonValue* transformValue = output.Member("transform");
            const std::string* transform = transformValue ? transformValue->String() : nullptr;
            const bool turned =
                transform && (*transform == "90" || *transform == "270" ||
                              *transform == "flipped-90" || *transform == "flipped-270");
            monitor.width = turned ? *modeHeight : *modeWidth;
            monitor.height = turned ? *modeWidth : *modeHeight;
        } else {
            const JsonValue* scaleValue = output.Member("scale");
            const double* scale = scaleValue ? scaleValue->Number() : nullptr;
            const double factor = scale && *scale > 0 ? *scale : 1.0;
            monitor.width = static_cast<std::int32_t>(std::lround(*rectWidth * factor));
            monitor.height = static_cast<std::int32_t>(std::lround(*rectHeight * factor));
        }
        if (monitor.width <= 0 || monitor.height <= 0) {
            Fail(Error(ErrorKind::SwayOutputWithoutSize, {*name}), json);
        }
        monitors.push_back(std::move(monitor));
    }
    if (monitors.empty()) {
        Fail(Error(ErrorKind::SwayNoActiveOutput), json);
    }
    // sway has no primary output; Qt takes its first screen for the primary one, and that is
    // the screen "Resolution" was measured on.
    monitors.front().primary = true;
    return monitors;
}

std::vector<Monitor> SwayOutputs(const std::vector<std::string>& environment) {
    // swaymsg waits for sway's answer without a limit of its own.
    const ProcessOutcome outcome = RunChildProcess({"swaymsg", "-t", "get_outputs", "-r"},
                                                   std::chrono::seconds(10), environment);
    if (!outcome.Succeeded()) {
        throw Error(ErrorKind::SwayOutputsFailed, {kCommand}, ProcessFailure(outcome));
    }
    return SwayOutputsFromJson(outcome.output);
}

}  // namespace lumora
