#pragma once

#include <cstdint>
#include <span>

#include "imaging/PictureOrientation.h"

namespace lumora {

// The Orientation tag of an APP1 segment's payload ("Exif\0\0" and a TIFF structure). Anything
// else, a damaged or cut structure, or a value outside 1..8 gives Upright: a photograph is never
// refused for its metadata.
PictureOrientation ExifOrientation(std::span<const std::uint8_t> app1);

}  // namespace lumora
