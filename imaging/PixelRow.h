#pragma once

#include <cstdint>

namespace lumora {

// `count` pixels of a picture row, 3 bytes each (blue, green, red), as a screen's 32-bit pixels
// (0x00RRGGBB). Sixteen pixels a step where the processor shuffles bytes (AVX2, SSSE3): painting a
// screen is this conversion, under one instruction a pixel instead of a dozen.
void BgrToScreenPixels(const std::uint8_t* bgr, std::uint32_t* pixels, std::int32_t count);

// The other way: `count` screen pixels as a row of 3 bytes each (blue, green, red), for writing
// them as a bitmap; eight pixels a step with AVX2, four with SSSE3.
void ScreenPixelsToBgr(const std::uint32_t* pixels, std::uint8_t* bgr, std::int32_t count);

}  // namespace lumora
