/*
 * Chooses the canvas of a "B" picture: a stored size with both sides positive, otherwise the
 * display's usable resolution, otherwise nothing; a chosen size passes CheckPictureSize before it
 * is narrowed to 32 bits.
 */
#include "rotation/BestCanvas.h"

#include "platform/DisplayResolution.h"
#include "platform/Error.h"

namespace lumora {

std::optional<PictureSize> BestCanvasFor(std::int64_t width, std::int64_t height,
                                         const Registry& registry) {
    // One side at 0 or below replaces both: (0, 768) takes the display's width and height.
    if (width <= 0 || height <= 0) {
        const std::optional<DisplayResolution> display = UsableDisplayResolution(registry);
        if (!display) {
            return std::nullopt;  // compose at the picture's own size
        }
        width = display->width;
        height = display->height;
    }
    CheckPictureSize(width, height, ErrorKind::BestCanvasSizeSubject);
    return PictureSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace lumora
