/*
 * Composes one decoded picture onto one or more canvases, each written as a bitmap a row or span
 * at a time. A JPEG is opened once: every canvas gets a JpegCanvas (writer, fitted rectangle,
 * placement, resampler), the decode scale is chosen to cover the largest rectangle, and each
 * decoded row is fed to every resampler, whose output rows the placement turns upright and writes
 * into the rectangle. A bitmap is instead read again for each canvas and scaled band by band into
 * its rectangle. Every writer is committed last, so canvases whose rectangle is empty still come
 * out all black.
 */
#include "imaging/BestComposition.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

// One canvas being composed from the shared decode: its writer, where the picture lands and the
// resampler that brings the decoded rows to that size.
struct JpegCanvas {
    // The members are built in declaration order, and this order matters: the rectangle uses
    // `size` and the writer uses both, so `size` must stay declared first.
    JpegCanvas(const BestCanvasTarget& canvas, PictureSize upright,
               const BmpReservedBytes& reserved)
        : size(canvas.canvas.value_or(upright)),
          rectangle(FitInside(size, upright)),
          out(canvas.target, size.width, size.height, reserved) {}

    PictureSize size;
    Rect rectangle;
    BmpRowWriter out;
    std::optional<UprightPlacement> placement;
    std::optional<AreaResampler> resampler;
};

// Each canvas is written a row (or span) at a time: only the picture's rectangle is ever written,
// the bands around it stay black.
void ComposeJpeg(const std::filesystem::path& source, std::span<const BestCanvasTarget> canvases,
                 const BmpReservedBytes& reserved) {
    JpegSource jpeg(source);
    std::vector<std::unique_ptr<JpegCanvas>> targets;
    PictureSize covered;
    for (const BestCanvasTarget& canvas : canvases) {
        targets.push_back(std::make_unique<JpegCanvas>(canvas, jpeg.UprightSize(), reserved));
        // Decoded and scaled as stored, turned upright last: on the fewest pixels.
        const PictureSize stored =
            UprightSize(SizeOf(targets.back()->rectangle), jpeg.Orientation());
        // Width and height are maximised separately: stored rectangles of 800x600 and 600x900 give
        // 800x900.
        covered = {std::max(covered.width, stored.width), std::max(covered.height, stored.height)};
    }
    // With nothing to cover, no decode starts; the writers are still committed below.
    if (!IsEmpty(covered)) {
        jpeg.Start(CoveringJpegScale(jpeg, covered));
        std::vector<AreaResampler*> resamplers;
        for (const auto& target : targets) {
            const Rect& r = target->rectangle;
            // Targets skipped here have no placement or resampler, so the row loop and the Finish
            // loop pass them by.
            if (IsEmpty(SizeOf(r))) {
                continue;
            }
            const PictureSize stored = UprightSize(SizeOf(r), jpeg.Orientation());
            target->placement.emplace(target->out, stored, jpeg.Orientation(), r.left, r.top);
            target->resampler.emplace(
                jpeg.OutputSize(), stored,
                [placement = &*target->placement](std::int32_t, const std::uint8_t* bgr) {
                    placement->PushRow(bgr);
                });
            resamplers.push_back(&*target->resampler);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(jpeg.OutputSize().width) * 3;
        for (std::int32_t y = 0; y < jpeg.OutputSize().height; ++y) {
            // NextRow is each resampler's own input buffer: the decode goes into the first, and
            // the others get copies of it.
            std::uint8_t* const row = resamplers.front()->NextRow();
            jpeg.ReadRow(row);
            for (std::size_t other = 1; other < resamplers.size(); ++other) {
                std::memcpy(resamplers[other]->NextRow(), row, rowBytes);
            }
            // Pushed only once every buffer holds the row.
            for (AreaResampler* resampler : resamplers) {
                resampler->PushRow();
            }
        }
        jpeg.Finish();
        for (const auto& target : targets) {
            if (target->placement) {
                target->placement->Finish();
            }
        }
    }
    // Every canvas, including one with an empty rectangle, is committed.
    for (const auto& target : targets) {
        target->out.Commit();
    }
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
    // The first reduction covering both sides wins: a 4000x3000 picture with a 1000x700 rectangle
    // fails 1, 2 and 4 if those scale by eighths (500x375, 1000x750 needs 4), giving 4.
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
    const BestCanvasTarget only{canvas, target};
    ComposeBestOnCanvases(source, type, {&only, 1}, reserved);
}

void ComposeBestOnCanvases(const std::filesystem::path& source, PictureType type,
                           std::span<const BestCanvasTarget> canvases,
                           const BmpReservedBytes& reserved) {
    // An empty span opens no source and writes nothing.
    if (canvases.empty()) {
        return;
    }
    if (type == PictureType::Jpeg) {
        ComposeJpeg(source, canvases, reserved);
        return;
    }
    // Each canvas reopens the source and decodes it again.
    for (const BestCanvasTarget& canvas : canvases) {
        ComposeBitmap(source, canvas.canvas, canvas.target, reserved);
    }
}

}  // namespace lumora
