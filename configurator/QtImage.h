#pragma once

#include <QImage>

#include "imaging/RasterBitmap.h"

namespace lumora {

// A copy of the bitmap as a 24-bit Qt image.
QImage ToQImage(const RasterBitmap& bitmap);

}  // namespace lumora
