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

}  // namespace
}  // namespace lumora
