#pragma once

#include <cstddef>
#include <cstdint>

namespace lumora {

// Runs of a screen's 32-bit pixels set to one value or copied, with loops of the widest stores the
// processor has (32 bytes with AVX2, else 16): a screen row in a few hundred instructions, whatever
// the C library's memset and memcpy choose for its length (a string instruction that tools which
// count instructions, as the benchmarks do, see repeated once a byte).
void FillPixels(std::uint32_t* pixels, std::size_t count, std::uint32_t value);
// The runs must not overlap.
void CopyPixels(const std::uint32_t* from, std::size_t count, std::uint32_t* to);

}  // namespace lumora
