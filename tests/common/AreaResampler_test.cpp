/*
 * Checks AreaResampler on pictures whose resampled values can be worked out by hand or in double
 * precision. Resample drives the one-shot ResampleBitmap and collects the rows its callback hands
 * back. The bottom-up test instead builds a resampler and pushes rows itself through NextRow and
 * PushRow. The expectations cover exact copies at the same size, solid colours at any size, area
 * averages when shrinking and interpolation when enlarging. AreaWeights gives exact per-axis
 * weights, and the fixed-point output must stay within one of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/AreaResampler.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

// Returns the target-sized picture built from the callback's rows. The seen flags make every
// caller also check that each target row is delivered exactly once, in whatever order.
RasterBitmap Resample(const RasterBitmap& source, PictureSize target) {
    RasterBitmap result(target.width, target.height);
    std::vector<bool> seen(static_cast<std::size_t>(target.height), false);
    AreaResampler::ResampleBitmap(source, target, [&](std::int32_t y, const std::uint8_t* bgr) {
        EXPECT_FALSE(seen[static_cast<std::size_t>(y)]) << "row " << y << " given twice";
        seen[static_cast<std::size_t>(y)] = true;
        std::copy(bgr, bgr + result.RowBytes(), result.Row(y));
    });
    for (std::size_t y = 0; y < seen.size(); ++y) {
        EXPECT_TRUE(seen[y]) << "row " << y << " never given";
    }
    return result;
}

// Rows pushed from the bottom up (a bottom-up bitmap as its file stores it) come out from the
// bottom up, each exactly as the top-down push gives it: same rows, same weights, whatever the
// sizes.
TEST(AreaResampler, RowsPushedBottomUpGiveTheSamePictureBottomUp) {
    // The targets cover identity, shrinking and enlarging on both axes, 1x1, and mixed cases that
    // enlarge one axis while shrinking the other (20x100, 80x13) or keep the width and shrink the
    // height (53x3).
    const RasterBitmap pattern = test::PatternBitmap(53, 41);
    for (const PictureSize target :
         {PictureSize{53, 41}, PictureSize{17, 9}, PictureSize{1, 1}, PictureSize{120, 97},
          PictureSize{20, 100}, PictureSize{80, 13}, PictureSize{53, 3}}) {
        SCOPED_TRACE(std::to_string(target.width) + "x" + std::to_string(target.height));
        const RasterBitmap topDown = Resample(pattern, target);
        RasterBitmap bottomUp(target.width, target.height);
        // The callback must report target rows counting down from the last one; expectedY reaches
        // -1 only if every row came once.
        std::int32_t expectedY = target.height - 1;
        AreaResampler resampler(
            pattern.Size(), target,
            [&](std::int32_t y, const std::uint8_t* bgr) {
                EXPECT_EQ(y, expectedY--);
                std::copy(bgr, bgr + bottomUp.RowBytes(), bottomUp.Row(y));
            },
            AreaResampler::RowOrder::BottomUp);
        // Source rows go in from last to first, as a bottom-up file stores them. Each row is
        // written into the buffer NextRow returns, then handed over with PushRow, in that order.
        for (std::int32_t y = pattern.Height() - 1; y >= 0; --y) {
            std::copy(pattern.Row(y), pattern.Row(y) + pattern.RowBytes(), resampler.NextRow());
            resampler.PushRow();
        }
        EXPECT_EQ(expectedY, -1) << "not every row was given";
        // Compared byte for byte with the top-down result, so the push order may change no weight
        // and no rounding.
        for (std::int32_t y = 0; y < target.height; ++y) {
            ASSERT_TRUE(
                std::equal(bottomUp.Row(y), bottomUp.Row(y) + bottomUp.RowBytes(), topDown.Row(y)))
                << "row " << y;
        }
    }
}

// White in two diagonal corners and black in the others averages to 127.5 per channel, so rounding
// the half either way passes.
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
    // Bytes 0 and 3 are the first channel of target pixels 0 and 1.
    const RasterBitmap two = Resample(row, {2, 1});
    EXPECT_EQ(two.Row(0)[0], 30);   // (0 + 0.5 * 90) / 1.5
    EXPECT_EQ(two.Row(0)[3], 150);  // (0.5 * 90 + 180) / 1.5
}

TEST(AreaResampler, SameSizeIsExactAndScalingKeepsASolidColour) {
    const RasterBitmap pattern = test::PatternBitmap(37, 23);
    // At the same size each target pixel covers exactly one source pixel, so the copy must be
    // exact, not merely within rounding.
    const RasterBitmap same = Resample(pattern, pattern.Size());
    for (std::int32_t y = 0; y < pattern.Height(); ++y) {
        ASSERT_TRUE(std::equal(same.Row(y), same.Row(y) + same.RowBytes(), pattern.Row(y)));
    }
    const RasterBitmap solid = test::SolidBitmap(30, 20, 10, 120, 250);
    // Weights that sum to one must give back the solid colour exactly at every size, shrinking or
    // enlarging, with no fixed-point drift.
    for (const PictureSize target :
         {PictureSize{7, 5}, PictureSize{97, 61}, PictureSize{45, 9}, PictureSize{1, 1}}) {
        const RasterBitmap scaled = Resample(solid, target);
        for (std::int32_t y = 0; y < target.height; ++y) {
            for (std::int32_t x = 0; x < target.width; ++x) {
                const std::uint8_t* p = scaled.Row(y) + 3 * x;
                ASSERT_EQ(p[0], 10);
                ASSERT_EQ(p[1], 120);
                ASSERT_EQ(p[2], 250);
            }
        }
    }
}

TEST(AreaResampler, EnlargingInterpolatesBetweenNeighbours) {
    RasterBitmap two(2, 1);
    two.Fill(1, 0, 2, 1, 200, 200, 200);
    // Bytes 0, 3, 6 and 9 are the first channel of the four target pixels. The outer two lie
    // beyond the source pixels' centres and keep the edge values 0 and 200.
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
    // Target pixel i covers the source span from i*s/d to (i+1)*s/d. Each source pixel j it
    // touches weighs its overlap times d/s, so the weights sum to one. For example, s=3, d=2, i=0
    // gives the span 0 to 1.5, first 0, and weights 2/3 and 1/3. The test j < high leaves out a
    // pixel that the span only touches at its end.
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
    // A fixed-seed linear congruential sequence fills every byte, so the picture is the same on
    // each run; only the state's top byte is stored.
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
            // The row weights depend only on y, so they are computed once per target row; top is
            // the first source row they apply to.
            const auto rows = AreaWeights(noise.Height(), target.height, y, top);
            for (std::int32_t x = 0; x < target.width; ++x) {
                std::int32_t left = 0;
                const auto columns = AreaWeights(noise.Width(), target.width, x, left);
                for (int c = 0; c < 3; ++c) {
                    double exact = 0;
                    for (std::size_t r = 0; r < rows.size(); ++r) {
                        for (std::size_t k = 0; k < columns.size(); ++k) {
                            // The exact value is the product of row and column weights, which
                            // matches averaging one axis at a time.
                            exact +=
                                rows[r] * columns[k] *
                                noise.Row(top + static_cast<std::int32_t>(r))[3 * (left + k) + c];
                        }
                    }
                    // A tolerance of 1.0 allows the fixed-point result to round either way.
                    ASSERT_NEAR(scaled.Row(y)[3 * x + c], exact, 1.0)
                        << target.width << "x" << target.height << " at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumora
