#include "imaging/ScreenComposition.h"

#include <algorithm>

#include "imaging/AreaResampler.h"
#include "imaging/BmpResampling.h"
#include "imaging/BmpSource.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegDecoder.h"
#include "imaging/MemoryBudget.h"
#include "imaging/PictureType.h"
#include "imaging/PixelRow.h"
#include "platform/Files.h"
#include "platform/PixelSpans.h"

namespace lumora {
namespace {

// The screen's pixels, and how the picture's rows are placed on it.
class Screen {
public:
    // Its pixels are unset: whatever no picture covers is cleared by ClearAround.
    explicit Screen(const ScreenArea& area) : area_(area) {}

    std::int32_t Width() const { return area_.width; }
    std::int32_t Height() const { return area_.height; }

    // `count` pixels of a picture row from column `from` on, at (x, y) of the screen.
    void Put(std::int32_t y, std::int32_t x, const std::uint8_t* bgr, std::int32_t from,
             std::int32_t count) {
        BgrToScreenPixels(bgr + 3 * std::size_t(from), area_.Row(y) + x, count);
    }

    // Black wherever the picture at (left, top), of this size, does not land; rows it covers are
    // cleared only beside it.
    void ClearAround(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
        const std::int32_t firstX = std::clamp(left, 0, Width());
        const std::int32_t endX = std::clamp(left + width, firstX, Width());
        const std::int32_t firstY = std::clamp(top, 0, Height());
        const std::int32_t endY = std::clamp(top + height, firstY, Height());
        for (std::int32_t y = 0; y < Height(); ++y) {
            std::uint32_t* row = area_.Row(y);
            if (y < firstY || y >= endY || firstX == endX) {
                FillPixels(row, std::size_t(Width()), 0);
            } else if (firstX > 0 || endX < Width()) {
                FillPixels(row, std::size_t(firstX), 0);
                FillPixels(row + endX, std::size_t(Width() - endX), 0);
            }
        }
    }

    // Screen row y, once its first `width` pixels are set, repeated across the row: each copy
    // doubles what is set, so the row takes a handful of block copies.
    void RepeatAcross(std::int32_t y, std::int32_t width) {
        std::uint32_t* row = area_.Row(y);
        for (std::int32_t set = width; set < Width();) {
            const std::int32_t count = std::min(set, Width() - set);
            CopyPixels(row, std::size_t(count), row + set);
            set += count;
        }
    }

    // Rows 0..height-1, once set, repeated down the screen.
    void RepeatDown(std::int32_t height) {
        for (std::int32_t y = height; y < Height(); ++y) {
            CopyPixels(area_.Row(y - height), std::size_t(Width()), area_.Row(y));
        }
    }

private:
    ScreenArea area_;
};

// Where a picture of this size lands: centred (offsets negative when it is larger and is cropped
// evenly), or tiled from the top-left corner, where only its part on the screen is ever seen.
struct Layout {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;  // of the picture
};

// Places one picture row y (top-down) on the screen.
void PlaceRow(Screen& screen, WallpaperPlacement placement, const Layout& layout, std::int32_t y,
              const std::uint8_t* bgr) {
    if (placement == WallpaperPlacement::Tiled) {
        if (y < screen.Height()) {
            const std::int32_t count = std::min(layout.width, screen.Width());
            screen.Put(y, 0, bgr, 0, count);
            screen.RepeatAcross(y, count);
        }
        return;
    }
    const std::int32_t screenY = y + layout.top;
    if (screenY < 0 || screenY >= screen.Height()) {
        return;
    }
    const std::int32_t firstX = std::max(0, layout.left);
    const std::int32_t endX = std::min(screen.Width(), layout.left + layout.width);
    if (firstX < endX) {
        screen.Put(screenY, firstX, bgr, firstX - layout.left, endX - firstX);
    }
}

// A tiled or stretched picture covers the whole screen; a centred one, its rectangle.
void ClearUncovered(Screen& screen, WallpaperPlacement placement, const Layout& layout,
                    PictureSize size) {
    if (placement != WallpaperPlacement::Tiled) {
        screen.ClearAround(layout.left, layout.top, size.width, size.height);
    }
}

}  // namespace

// A bitmap is read a band at a time, in its file's row order, and only what lands on the screen
// is kept: whatever size its header claims, no more than the screen is ever held. A JPEG (which
// the rotation never names here: it converts it to a bitmap first) is decoded whole.
void PaintScreen(const std::filesystem::path& picture, WallpaperPlacement placement,
                 const ScreenArea& area) {
    CheckPictureSize(area.width, area.height, ErrorKind::ScreenSizeSubject);
    const std::int32_t width = area.width;
    const std::int32_t height = area.height;
    Screen screen(area);
    const auto stretchedRow = [&screen](std::int32_t y, const std::uint8_t* bgr) {
        screen.Put(y, 0, bgr, 0, screen.Width());
    };
    PictureSize size;
    if (PictureTypeOf(PathToUtf8(picture)) == PictureType::Jpeg) {
        const RasterBitmap source = DecodeJpeg(picture);
        size = source.Size();
        if (placement == WallpaperPlacement::Stretched) {
            AreaResampler::ResampleBitmap(source, {width, height}, stretchedRow);
        } else {
            const Layout layout{(width - size.width) / 2, (height - size.height) / 2, size.width};
            ClearUncovered(screen, placement, layout, size);
            for (std::int32_t y = 0; y < size.height; ++y) {
                PlaceRow(screen, placement, layout, y, source.Row(y));
            }
        }
    } else {
        BmpSource source(picture);
        size = source.Size();
        if (placement == WallpaperPlacement::Stretched) {
            ResampleBmp(source, {width, height}, stretchedRow);
        } else {
            const Layout layout{(width - size.width) / 2, (height - size.height) / 2, size.width};
            ClearUncovered(screen, placement, layout, size);
            CheckPictureMemory(static_cast<std::uint64_t>(size.width) * 3, picture);
            for (std::int32_t i = 0; i < size.height; ++i) {
                const std::int32_t y = source.NextRowY();
                PlaceRow(screen, placement, layout, y, source.ReadRow());
            }
        }
    }
    if (placement == WallpaperPlacement::Tiled) {
        screen.RepeatDown(std::min(size.height, height));
    }
}

ScreenImage ComposeScreen(const std::filesystem::path& picture, WallpaperPlacement placement,
                          std::int32_t width, std::int32_t height) {
    CheckPictureSize(width, height, ErrorKind::ScreenSizeSubject);
    ScreenImage image{width, height, {}};
    image.pixels.resize(std::size_t(width) * std::size_t(height));
    PaintScreen(picture, placement, WholeArea(image));
    return image;
}

void WriteScreenBitmap(const std::filesystem::path& path, const ScreenImage& image) {
    BmpRowWriter writer(path, image.width, image.height);
    std::vector<std::uint8_t> row(std::size_t(image.width) * 3);
    for (std::int32_t y = 0; y < image.height; ++y) {
        ScreenPixelsToBgr(image.pixels.data() + std::size_t(y) * std::size_t(image.width),
                          row.data(), image.width);
        writer.WriteRow(y, row.data());
    }
    writer.Commit();
}

}  // namespace lumora
