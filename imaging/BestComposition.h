#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "imaging/BestFit.h"
#include "imaging/BmpWriter.h"
#include "imaging/PictureSize.h"
#include "imaging/PictureType.h"

namespace lumora {

class JpegSource;

// Composes a .bmp or .jpg picture into its best-fit rectangle on a black canvas (the picture's own
// size when no canvas is given) and writes the canvas as a 24-bit bitmap at `target`. A JPEG is
// decoded at the smallest reduced scale that still covers the rectangle, and streamed through the
// resampler; a bitmap is decoded and scaled a band at a time in its file's row order; so neither
// the full-size picture nor a second canvas is ever held, whatever size a header claims. A JPEG
// stands upright by its EXIF Orientation: it is fitted by its upright size and turned after
// scaling. Error naming the file when the source cannot be read or the target cannot be written;
// nothing is then left there. `type` is Bitmap or Jpeg; `reserved` goes into the bitmap's file
// header.
void ComposeBest(const std::filesystem::path& source, PictureType type,
                 std::optional<PictureSize> canvas, const std::filesystem::path& target,
                 const BmpReservedBytes& reserved = {});

// One picture composed for several canvases (one per monitor size) at once: a JPEG is decoded a
// single time, at the scale that covers the largest of the fitted rectangles, and each decoded row
// goes to every canvas's resampler; a bitmap, whose decoding costs little beside writing, is read
// once per canvas. The bitmaps are written in order; on an error, those already written stay for
// the caller to remove, the one being written is not left. Otherwise as ComposeBest.
struct BestCanvasTarget {
    std::optional<PictureSize> canvas;  // the picture's own size when empty
    std::filesystem::path target;
};
void ComposeBestOnCanvases(const std::filesystem::path& source, PictureType type,
                           std::span<const BestCanvasTarget> canvases,
                           const BmpReservedBytes& reserved = {});

// The numerator (of 8) of the smallest fast libjpeg reduction whose output covers `rectangle`
// (a stored size, before any turn):
// 1, 2 or 4, else 8 (full size; anything larger is enlarged after decoding).
int CoveringJpegScale(JpegSource& jpeg, PictureSize rectangle);

}  // namespace lumora
