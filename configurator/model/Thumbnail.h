#pragma once

#include "configurator/model/WorkPicture.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// The thumbnail: the background picture with the work picture scaled into its preview rectangle
// of the 210 x 158 thumbnail. The background shows around it, and wherever the background is
// larger than the thumbnail.
RasterBitmap DrawThumbnail(const RasterBitmap& background, const WorkPicture& picture);

// The detail a thumbnail of a picture of this size shows: its preview rectangle's size.
PictureSize ThumbnailDetail(PictureSize picture);

}  // namespace lumora
