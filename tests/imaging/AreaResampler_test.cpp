#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "imaging/AreaResampler.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

using resampling::Instructions;

std::string NameOf(Instructions instructions) {
    switch (instructions) {
        case Instructions::Scalar:
            return "plain C++";
        case Instructions::Sse2:
            return "SSE2";
        case Instructions::Avx2:
            return "AVX2";
    }
    return "?";
}

// Rows pushed in `order` with the loops of `instructions`; each target row is to be given once.
RasterBitmap Resample(const RasterBitmap& source, PictureSize target,
                      AreaResampler::RowOrder order = AreaResampler::RowOrder::TopDown,
                      Instructions instructions = resampling::BestInstructions()) {
    RasterBitmap result(target.width, target.height);
    std::vector<bool> seen(static_cast<std::size_t>(target.height), false);
    AreaResampler resampler(
        source.Size(), target,
        [&](std::int32_t y, const std::uint8_t* bgr) {
            EXPECT_FALSE(seen[static_cast<std::size_t>(y)]) << "row " << y << " given twice";
            seen[static_cast<std::size_t>(y)] = true;
            std::copy(bgr, bgr + result.RowBytes(), result.Row(y));
        },
        order, instructions);
    const bool bottomUp = order == AreaResampler::RowOrder::BottomUp;
    for (std::int32_t i = 0; i < source.Height(); ++i) {
        const std::int32_t y = bottomUp ? source.Height() - 1 - i : i;
        std::copy(source.Row(y), source.Row(y) + source.RowBytes(), resampler.NextRow());
        resampler.PushRow();
    }
    for (std::size_t y = 0; y < seen.size(); ++y) {
        EXPECT_TRUE(seen[y]) << "row " << y << " never given";
    }
    return result;
}

// Noise, with runs of black and white among it so that the extremes of every sum are reached.
RasterBitmap NoiseBitmap(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    RasterBitmap noise(width, height);
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < noise.RowBytes(); ++i) {
            const std::uint32_t r = random();
            noise.Row(y)[i] = static_cast<std::uint8_t>(r % 8 == 0   ? 0
                                                        : r % 8 == 1 ? 255
                                                                     : r >> 24);
        }
    }
    return noise;
}

void ExpectSameBitmap(const RasterBitmap& actual, const RasterBitmap& expected) {
    ASSERT_EQ(actual.Size(), expected.Size());
    for (std::int32_t y = 0; y < expected.Height(); ++y) {
        for (std::size_t i = 0; i < expected.RowBytes(); ++i) {
            ASSERT_EQ(actual.Row(y)[i], expected.Row(y)[i])
                << "pixel " << i / 3 << ", " << y << " channel " << i % 3;
        }
    }
}

// The vector loops do the plain loops' integer arithmetic in another order, so the bytes must
// be the same: the same picture on any processor, and on Windows as on Linux. Sizes that shrink
// a little or a lot (rows then summed as they come), grow, keep one axis, and leave every
// remainder of the vector widths; picked at random, and the edges by hand.
TEST(AreaResampler, EveryInstructionSetGivesThePlainLoopsBytes) {
    struct Case {
        PictureSize source;
        PictureSize target;
    };
    std::vector<Case> cases = {
        {{2136, 1424}, {1620, 1080}},  // a camera's 12 MP 3:2 at half size, onto 1920 x 1080
        {{64, 48}, {8, 6}},            // exactly one block of eight target pixels
        {{9, 9}, {7, 7}},              // fewer target pixels than a block
        {{1000, 12}, {9, 5}},          // over a hundred taps a target pixel
        {{40, 30}, {17, 30}},          // the height kept: one row a target row
        {{40, 30}, {40, 11}},          // the width kept: one tap a target pixel
        {{17, 3}, {40, 9}},            // grown both ways
        {{1, 1}, {5, 3}},              // one pixel to many
        {{300, 200}, {1, 1}},          // many to one
        {{5, 700}, {3, 20}},           // thirty-five rows summed into each target row
    };
    std::mt19937 random(20240611);
    auto length = [&](std::int32_t most) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(most)) + 1;
    };
    for (int i = 0; i < 40; ++i) {
        const PictureSize source{length(300), length(120)};
        // Mostly shrinking, as photographs are; now and then growing.
        const std::int32_t most = i % 5 == 0 ? 400 : 1;
        cases.push_back(
            {source,
             {length(std::max(source.width, most)), length(std::max(source.height, most))}});
    }
    const std::vector<Instructions>& sets = resampling::SupportedInstructions();
    ASSERT_EQ(sets.front(), Instructions::Scalar);
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        const RasterBitmap picture = NoiseBitmap(c.source.width, c.source.height, seed++);
        for (const auto order :
             {AreaResampler::RowOrder::TopDown, AreaResampler::RowOrder::BottomUp}) {
            const RasterBitmap reference = Resample(picture, c.target, order, Instructions::Scalar);
            for (const Instructions set : sets) {
                SCOPED_TRACE(std::to_string(c.source.width) + "x" +
                             std::to_string(c.source.height) + " to " +
                             std::to_string(c.target.width) + "x" +
                             std::to_string(c.target.height) + ", " + NameOf(set) +
                             (order == AreaResampler::RowOrder::BottomUp ? ", bottom-up" : ""));
                ExpectSameBitmap(Resample(picture, c.target, order, set), reference);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// Rows pushed from the bottom up (a bottom-up bitmap as its file stores it) come out from the
// bottom up, each exactly as the top-down push gives it: same rows, same weights, whatever the
// sizes.
TEST(AreaResampler, RowsPushedBottomUpGiveTheSamePictureBottomUp) {
    const RasterBitmap pattern = test::PatternBitmap(53, 41);
    for (const PictureSize target :
         {PictureSize{53, 41}, PictureSize{17, 9}, PictureSize{1, 1}, PictureSize{120, 97},
          PictureSize{20, 100}, PictureSize{80, 13}, PictureSize{53, 3}}) {
        SCOPED_TRACE(std::to_string(target.width) + "x" + std::to_string(target.height));
        const RasterBitmap topDown = Resample(pattern, target);
        RasterBitmap bottomUp(target.width, target.height);
        std::int32_t expectedY = target.height - 1;
        AreaResampler resampler(
            pattern.Size(), target,
            [&](std::int32_t y, const std::uint8_t* bgr) {
                EXPECT_EQ(y, expectedY--);
                std::copy(bgr, bgr + bottomUp.RowBytes(), bottomUp.Row(y));
            },
            AreaResampler::RowOrder::BottomUp);
        for (std::int32_t y = pattern.Height() - 1; y >= 0; --y) {
            std::copy(pattern.Row(y), pattern.Row(y) + pattern.RowBytes(), resampler.NextRow());
            resampler.PushRow();
        }
        EXPECT_EQ(expectedY, -1) << "not every row was given";
        for (std::int32_t y = 0; y < target.height; ++y) {
            ASSERT_TRUE(
                std::equal(bottomUp.Row(y), bottomUp.Row(y) + bottomUp.RowBytes(), topDown.Row(y)))
                << "row " << y;
        }
    }
}

TEST(AreaResampler, ShrinkingAveragesTheCoveredArea) {
    RasterBitmap checker(2, 2);
    checker.Fill(0, 0, 1, 1, 255, 255, 255);
    checker.Fill(1, 1, 2, 2, 255, 255, 255);
    const RasterBitmap grey = Resample(checker, {1, 1});
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(grey.Row(0)[channel], 128, 1);
    }

    // 3 -> 2 pixels: each target pixel takes one whole source pixel and half of the middle one.
    RasterBitmap row(3, 1);
    row.Fill(0, 0, 1, 1, 0, 0, 0);
    row.Fill(1, 0, 2, 1, 90, 90, 90);
    row.Fill(2, 0, 3, 1, 180, 180, 180);
    const RasterBitmap two = Resample(row, {2, 1});
    EXPECT_EQ(two.Row(0)[0], 30);   // (0 + 0.5 * 90) / 1.5
    EXPECT_EQ(two.Row(0)[3], 150);  // (0.5 * 90 + 180) / 1.5
}

TEST(AreaResampler, SameSizeIsExactAndScalingKeepsASolidColour) {
    const RasterBitmap pattern = test::PatternBitmap(37, 23);
    const RasterBitmap same = Resample(pattern, pattern.Size());
    for (std::int32_t y = 0; y < pattern.Height(); ++y) {
        ASSERT_TRUE(std::equal(same.Row(y), same.Row(y) + same.RowBytes(), pattern.Row(y)));
    }
    // Black and white too: the ends of every sum's range.
    const RasterBitmap solid = test::SolidBitmap(30, 20, 0, 128, 255);
    for (const Instructions set : resampling::SupportedInstructions()) {
        for (const PictureSize target : {PictureSize{7, 5}, PictureSize{97, 61}, PictureSize{45, 9},
                                         PictureSize{1, 1}, PictureSize{16, 3}}) {
            SCOPED_TRACE(NameOf(set) + " to " + std::to_string(target.width) + "x" +
                         std::to_string(target.height));
            const RasterBitmap scaled =
                Resample(solid, target, AreaResampler::RowOrder::TopDown, set);
            for (std::int32_t y = 0; y < target.height; ++y) {
                for (std::int32_t x = 0; x < target.width; ++x) {
                    const std::uint8_t* p = scaled.Row(y) + 3 * x;
                    ASSERT_EQ(p[0], 0);
                    ASSERT_EQ(p[1], 128);
                    ASSERT_EQ(p[2], 255);
                }
            }
        }
    }
}

TEST(AreaResampler, EnlargingInterpolatesBetweenNeighbours) {
    RasterBitmap two(2, 1);
    two.Fill(1, 0, 2, 1, 200, 200, 200);
    const RasterBitmap four = Resample(two, {4, 1});
    // Centres at 0.25 and 0.75 of the way between the pixels: 0, 50, 150, 200.
    EXPECT_EQ(four.Row(0)[0], 0);
    EXPECT_EQ(four.Row(0)[3], 50);
    EXPECT_EQ(four.Row(0)[6], 150);
    EXPECT_EQ(four.Row(0)[9], 200);
}

// Exact area averages in double precision, one axis at a time: what the resampler approximates.
std::vector<double> AreaWeights(std::int32_t s, std::int32_t d, std::int32_t i,
                                std::int32_t& first) {
    const double low = double(i) * s / d;
    const double high = double(i + 1) * s / d;
    first = static_cast<std::int32_t>(low);
    std::vector<double> weights;
    for (std::int32_t j = first; j < high && j < s; ++j) {
        weights.push_back((std::min<double>(high, j + 1) - std::max<double>(low, j)) * d / s);
    }
    return weights;
}

// Fixed-point arithmetic moves a result by at most one from the exact average.
TEST(AreaResampler, ShrinkingStaysWithinOneOfTheExactAverage) {
    RasterBitmap noise(97, 61);
    std::uint32_t state = 12345;
    for (std::int32_t y = 0; y < noise.Height(); ++y) {
        for (std::size_t i = 0; i < noise.RowBytes(); ++i) {
            state = state * 1664525 + 1013904223;
            noise.Row(y)[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    for (const PictureSize target :
         {PictureSize{73, 46}, PictureSize{40, 13}, PictureSize{7, 60}}) {
        const RasterBitmap scaled = Resample(noise, target);
        for (std::int32_t y = 0; y < target.height; ++y) {
            std::int32_t top = 0;
            const auto rows = AreaWeights(noise.Height(), target.height, y, top);
            for (std::int32_t x = 0; x < target.width; ++x) {
                std::int32_t left = 0;
                const auto columns = AreaWeights(noise.Width(), target.width, x, left);
                for (int c = 0; c < 3; ++c) {
                    double exact = 0;
                    for (std::size_t r = 0; r < rows.size(); ++r) {
                        for (std::size_t k = 0; k < columns.size(); ++k) {
                            exact +=
                                rows[r] * columns[k] *
                                noise.Row(top + static_cast<std::int32_t>(r))[3 * (left + k) + c];
                        }
                    }
                    ASSERT_NEAR(scaled.Row(y)[3 * x + c], exact, 1.0)
                        << target.width << "x" << target.height << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumora
