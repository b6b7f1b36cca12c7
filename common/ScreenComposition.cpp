/*
 * Renders a picture onto a screen-sized buffer of 0x00RRGGBB pixels that starts all black. The
 * picture is read as JPEG when its extension says so, and as BMP otherwise. The placement decides
 * whether it is stretched by area resampling, repeated from the top-left corner, or centred and
 * cropped.
 */
#include "common/ScreenComposition.h"

#include <algorithm>

#include "common/AreaResampler.h"
#include "common/BmpReader.h"
#include "common/JpegDecoder.h"
#include "common/PictureType.h"
#include "platform/Files.h"

namespace lumora {
namespace {

std::uint32_t PixelAt(const std::uint8_t* bgr) {
    // BGR bytes in, 0x00RRGGBB out. Example: bytes 0x10, 0x20, 0x30 give 0x302010.
    return std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

}  // namespace

ScreenImage ComposeScreen(const std::filesystem::path& picture, WallpaperPlacement placement,
                          std::int32_t width, std::int32_t height) {
    // Runs before the width times height buffer is allocated, so that allocation is bounded by the
    // size limit.
    CheckPictureSize(width, height, "экран");
    const RasterBitmap source = PictureTypeOf(PathToUtf8(picture)) == PictureType::Jpeg
                                    ? DecodeJpeg(picture)
                                    : ReadBmp(picture);
    ScreenImage screen{width, height,
                       std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0)};
    const auto row = [&](std::int32_t y) { return screen.pixels.data() + std::size_t(y) * width; };

    switch (placement) {
        case WallpaperPlacement::Stretched:
            // The resampler hands over each target row as BGR triplets, and each row is packed
            // into the screen as it arrives.
            AreaResampler::ResampleBitmap(source, {width, height},
                                          [&](std::int32_t y, const std::uint8_t* bgr) {
                                              std::uint32_t* out = row(y);
                                              for (std::int32_t x = 0; x < width; ++x) {
                                                  out[x] = PixelAt(bgr + 3 * x);
                                              }
                                          });
            break;
        case WallpaperPlacement::Tiled:
            for (std::int32_t y = 0; y < height; ++y) {
                // The modulos repeat the source from the top-left corner. Example: with a source 3
                // pixels wide, screen x 7 reads column 1.
                const std::uint8_t* in = source.Row(y % source.Height());
                std::uint32_t* out = row(y);
                for (std::int32_t x = 0; x < width; ++x) {
                    out[x] = PixelAt(in + 3 * (x % source.Width()));
                }
            }
            break;
        case WallpaperPlacement::Centred: {
            // Offsets of the picture on the screen; negative when it is larger and is cropped.
            const std::int32_t left = (width - source.Width()) / 2;
            const std::int32_t top = (height - source.Height()) / 2;
            const std::int32_t firstX = std::max(0, left);
            const std::int32_t endX = std::min(width, left + source.Width());
            // The loop bounds limit drawing to rows where the screen and the picture overlap.
            for (std::int32_t y = std::max(0, top); y < std::min(height, top + source.Height());
                 ++y) {
                const std::uint8_t* in = source.Row(y - top);
                std::uint32_t* out = row(y);
                for (std::int32_t x = firstX; x < endX; ++x) {
                    out[x] = PixelAt(in + 3 * (x - left));
                }
            }
            break;
        }
    }
    return screen;
}

}  // namespace lumora
