/*
 * Builds a thumbnail from a copy of the background with the work picture drawn into its preview
 * rectangle. ThumbnailDetail gives that rectangle's size, so a picture can be loaded no larger
 * than it is drawn.
 */
#include "configurator/model/Thumbnail.h"

#include "configurator/model/PreviewRectangle.h"
#include "configurator/model/ScaledDrawing.h"

namespace lumora {

RasterBitmap DrawThumbnail(const RasterBitmap& background, const WorkPicture& picture) {
    // A copy, so the background stays unchanged for the next thumbnail.
    RasterBitmap thumbnail = background;
    DrawScaled(picture.Pixels(), PreviewRectangle(kThumbnailSize, picture.Size()), thumbnail);
    return thumbnail;
}

PictureSize ThumbnailDetail(PictureSize picture) {
    const Rect rectangle = PreviewRectangle(kThumbnailSize, picture);
    return {rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

}  // namespace lumora
