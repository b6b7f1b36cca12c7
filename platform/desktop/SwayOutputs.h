#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/Monitor.h"

namespace lumora {

// The active outputs in what `swaymsg -t get_outputs` prints (JSON), in its order: each output's
// place from its "rect", its size in physical pixels from its current mode (turned with its
// "transform"), or "rect" times "scale" when it reports no mode. Error quoting the output when it
// is not such JSON or names no active output.
std::vector<Monitor> SwayOutputsFromJson(std::string_view json);

// Asks the running sway (through SWAYSOCK, `swaymsg -t get_outputs`). Error naming swaymsg and
// what it said when it fails.
std::vector<Monitor> SwayOutputs(const std::vector<std::string>& environment = {});

}  // namespace lumora
