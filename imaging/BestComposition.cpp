#include "imaging/BestComposition.h"

#include <algorithm>

#include "imaging/AreaResampler.h"
#include "imaging/BmpResampling.h"
#include "imaging/BmpSource.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegSource.h"
#include "imaging/UprightPlacement.h"

namespace lumora {

namespace {

Rect FitInside(PictureSize canvas, PictureSize picture) {
    Rect r = BestFitRectangle(canvas.width, canvas.height, picture.width, picture.height);
    // Rounding can never push an edge out by more than a pixel, but the canvas is the limit.
    r.left = std::clamp(r.left, 0, canvas.width);
    r.right = std::clamp(r.right, r.left, canvas.width);
    r.top = std::clamp(r.top, 0, canvas.height);
    r.bottom = std::clamp(r.bottom, r.top, canvas.height);
    return r;
}

bool IsEmpty(PictureSize size) {
    return size.width <= 0 || size.height <= 0;
}

PictureSize SizeOf(const Rect& r) {
    return {r.right - r.left, r.bottom - r.top};
}

// The canvas is written a row (or span) at a time: only the picture's rectangle is ever written,
// the bands around it stay black.
void ComposeJpeg(const std::filesystem::path& source, std::optional<PictureSize> canvas,
                 const std::filesystem::path& target, const BmpReservedBytes& reserved) {
    JpegSource jpeg(source);
    const PictureSize canvasSize = canvas.value_or(jpeg.UprightSize());
    const Rect rectangle = FitInside(canvasSize, jpeg.UprightSize());
    BmpRowWriter out(target, canvasSize.width, canvasSize.height, reserved);
    if (!IsEmpty(SizeOf(rectangle))) {
        // Decoded and scaled as stored, turned upright last: on the fewest pixels.
        const PictureSize stored = UprightSize(SizeOf(rectangle), jpeg.Orientation());
        jpeg.Start(CoveringJpegScale(jpeg, stored));
        UprightPlacement placement(out, stored, jpeg.Orientation(), rectangle.left, rectangle.top);
        AreaResampler resampler(
            jpeg.OutputSize(), stored,
            [&placement](std::int32_t, const std::uint8_t* bgr) { placement.PushRow(bgr); });
        for (std::int32_t y = 0; y < jpeg.OutputSize().height; ++y) {
            jpeg.ReadRow(resampler.NextRow());
            resampler.PushRow();
        }
        jpeg.Finish();
        placement.Finish();
    }
    out.Commit();
}

void ComposeBitmap(const std::filesystem::path& source, std::optional<PictureSize> canvas,
                   const std::filesystem::path& target, const BmpReservedBytes& reserved) {
    BmpSource picture(source);
    const PictureSize canvasSize = canvas.value_or(picture.Size());
    const Rect rectangle = FitInside(canvasSize, picture.Size());
    BmpRowWriter out(target, canvasSize.width, canvasSize.height, reserved);
    if (!IsEmpty(SizeOf(rectangle))) {
        // A band at a time, in the file's row order: only a few rows are ever held.
        ResampleBmp(picture, SizeOf(rectangle), [&](std::int32_t y, const std::uint8_t* bgr) {
            out.WriteSpan(rectangle.top + y, rectangle.left, bgr, SizeOf(rectangle).width);
        });
    }
    out.Commit();
}

}  // namespace

int CoveringJpegScale(JpegSource& jpeg, PictureSize rectangle) {
    for (const int scale : {1, 2, 4}) {
        const PictureSize size = jpeg.ScaledSize(scale);
        if (size.width >= rectangle.width && size.height >= rectangle.height) {
            return scale;
        }
    }
    return 8;
}

void ComposeBest(const std::filesystem::path& source, PictureType type,
                 std::optional<PictureSize> canvas, const std::filesystem::path& target,
                 const BmpReservedBytes& reserved) {
    if (type == PictureType::Jpeg) {
        ComposeJpeg(source, canvas, target, reserved);
    } else {
        ComposeBitmap(source, canvas, target, reserved);
    }
}

}  // namespace lumora
