/*
 * Builds an RGB raster row by row from a smooth sine and cosine field, a hard step below a wavy
 * boundary, a fine sine texture and Gaussian noise, then writes it as a JPEG at quality 90. The
 * noise generator has a constant seed, so equal sizes give equal pixels.
 */
#include "bench/PhotoLikeJpeg.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "imaging/RasterBitmap.h"
#include "tests/support/TestPictures.h"

namespace lumora::bench {

void WritePhotoLikeJpeg(const std::filesystem::path& path, int width, int height) {
    RasterBitmap photo(width, height);
    std::mt19937 random(42);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = photo.Row(y);
        const float v = static_cast<float>(y) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float sky = 120 + 80 * std::sin(3.1f * u + 1.7f * v) * std::cos(5.3f * v);
            // Below the wavy boundary green gains 60 and blue loses 60, which gives hard edges
            // rather than only gradients.
            const float hills = v > 0.55f + 0.1f * std::sin(9 * u) ? 60.0f : 0.0f;
            const float texture = 25 * std::sin(97 * u * v + 41 * u) * std::sin(53 * v);
            const float base[3] = {200 - sky * 0.6f + texture, sky * 0.8f + hills + 0.5f * texture,
                                   sky - hills + texture};
            for (int c = 0; c < 3; ++c) {
                const float value = base[c] + noise(random);
                // Clamped to 0 through 255 before the cast, since converting an out-of-range float
                // to uint8_t is undefined.
                row[3 * x + c] =
                    static_cast<std::uint8_t>(std::fmin(255.0f, std::fmax(0.0f, value)));
            }
        }
    }
    test::WriteTestJpeg(path, photo, 90);
}

}  // namespace lumora::bench
