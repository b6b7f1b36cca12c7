#pragma once

#include <span>
#include <string_view>

namespace lumora::fuzz {

// One parser of outside input as a fuzz target sees it: `check` feeds the bytes to the parser
// through the same entry point the programs use. A refused input throws lumora::Error, which is
// the expected outcome for most inputs; a broken promise of the parser (a round trip that does
// not come back, a size that disagrees) throws std::logic_error, and is a finding like a crash.
struct FuzzTarget {
    std::string_view name;  // also the folder of its seeds and of its regression inputs
    void (*check)(std::string_view bytes);
};

std::span<const FuzzTarget> FuzzTargets();

// std::logic_error for an unknown name.
const FuzzTarget& FindFuzzTarget(std::string_view name);

}  // namespace lumora::fuzz
