#pragma once

#include <cstdint>
#include <functional>

#include "imaging/BestFit.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// Part of a canvas row: `count` pixels of blue, green, red starting at column x of row y.
using CanvasSpanSink = std::function<void(std::int32_t y, std::int32_t x, const std::uint8_t* bgr,
                                          std::int32_t count)>;

// Draws the picture scaled into `into` (area averaging where it shrinks) on a canvas of the given
// size, a row at a time: the sink gets the part of each row that falls on the canvas. `into` may
// lie partly or wholly outside the canvas; an empty rectangle or picture draws nothing.
void DrawScaled(const RasterBitmap& picture, Rect into, PictureSize canvas,
                const CanvasSpanSink& sink);

// The same on a bitmap.
void DrawScaled(const RasterBitmap& picture, Rect into, RasterBitmap& canvas);

}  // namespace lumora
