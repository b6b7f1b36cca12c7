/*
 * Draws a picture resampled to a target rectangle onto a canvas, clipped to the canvas edges. Each
 * visible part of a row goes to a sink. The bitmap overload's sink copies those spans straight
 * into the canvas rows.
 */
#include "configurator/model/ScaledDrawing.h"

#include <algorithm>
#include <cstring>

#include "imaging/AreaResampler.h"

namespace lumora {

void DrawScaled(const RasterBitmap& picture, Rect into, PictureSize canvas,
                const CanvasSpanSink& sink) {
    // For example, into {10, 20, 110, 95} scales the picture to 100x75.
    const PictureSize scaled{into.right - into.left, into.bottom - into.top};
    const std::int32_t left = std::max(into.left, 0);
    const std::int32_t right = std::min(into.right, canvas.width);
    const std::int32_t top = std::max(into.top, 0);
    const std::int32_t bottom = std::min(into.bottom, canvas.height);
    if (picture.Empty() || scaled.width <= 0 || scaled.height <= 0 || left >= right ||
        top >= bottom) {
        return;
    }
    // Bytes to skip in each resampled row, three per pixel cut off at the left: into.left = -5
    // gives left 0 and skip 15.
    const std::size_t skip = static_cast<std::size_t>(left - into.left) * 3;
    AreaResampler::ResampleBitmap(picture, scaled, [&](std::int32_t y, const std::uint8_t* bgr) {
        const std::int32_t canvasY = into.top + y;
        // Rows above or below the canvas are still resampled, but they are dropped.
        if (canvasY >= top && canvasY < bottom) {
            sink(canvasY, left, bgr + skip, right - left);
        }
    });
}

void DrawScaled(const RasterBitmap& picture, Rect into, RasterBitmap& canvas) {
    DrawScaled(
        picture, into, canvas.Size(),
        [&canvas](std::int32_t y, std::int32_t x, const std::uint8_t* bgr, std::int32_t count) {
            std::memcpy(canvas.Row(y) + static_cast<std::size_t>(x) * 3, bgr,
                        static_cast<std::size_t>(count) * 3);
        });
}

}  // namespace lumora
