#pragma once

#include <cstdint>
#include <optional>

#include "imaging/PictureSize.h"
#include "platform/Registry.h"

namespace lumora {

// The canvas of a "B" picture: the stored (or target) resolution; when either side is 0 or below,
// the display's "Resolution"; when that is unusable too, nothing (the picture's own size).
std::optional<PictureSize> BestCanvasFor(std::int64_t width, std::int64_t height,
                                         const Registry& registry);

}  // namespace lumora
