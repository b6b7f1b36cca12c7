#include "imaging/PixelRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumora {
namespace {

// Every length, so that the wide steps, the narrow ones and the last pixels each meet every row
// end; no pixel is written past the count.
TEST(PixelRow, EveryLengthConvertsAsPixelByPixel) {
    for (std::int32_t count = 0; count <= 70; ++count) {
        std::vector<std::uint8_t> bgr(3 * std::size_t(count));
        for (std::size_t i = 0; i < bgr.size(); ++i) {
            bgr[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        std::vector<std::uint32_t> pixels(std::size_t(count) + 1, 0xDEADBEEF);
        BgrToScreenPixels(bgr.data(), pixels.data(), count);
        for (std::int32_t x = 0; x < count; ++x) {
            const std::uint8_t* p = bgr.data() + 3 * x;
            EXPECT_EQ(pixels[std::size_t(x)],
                      std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0])
                << count << " " << x;
        }
        EXPECT_EQ(pixels.back(), 0xDEADBEEF) << count;
    }
}

// The other way, every length too: the bytes of each pixel but the unused top one, no byte
// written past the row.
TEST(PixelRow, EveryLengthPacksAsPixelByPixel) {
    for (std::int32_t count = 0; count <= 70; ++count) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
        }
        std::vector<std::uint8_t> bgr(3 * std::size_t(count) + 1, 0xA5);
        ScreenPixelsToBgr(pixels.data(), bgr.data(), count);
        for (std::int32_t x = 0; x < count; ++x) {
            const std::uint32_t pixel = pixels[std::size_t(x)];
            EXPECT_EQ(bgr[3 * std::size_t(x)], std::uint8_t(pixel)) << count << " " << x;
            EXPECT_EQ(bgr[3 * std::size_t(x) + 1], std::uint8_t(pixel >> 8)) << count << " " << x;
            EXPECT_EQ(bgr[3 * std::size_t(x) + 2], std::uint8_t(pixel >> 16)) << count << " " << x;
        }
        EXPECT_EQ(bgr.back(), 0xA5) << count;
    }
}

}  // namespace
}  // namespace lumora
