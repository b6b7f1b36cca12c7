// The bitmap decoder a row at a time, in the file's order, and the scaling of its rows as they
// come: every file of the conformance table gives the same pixels as a whole read, and rows too
// long to hold are refused by name. (A huge picture claimed by a small file: BestComposition_test.)
#include "imaging/BmpSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/AreaResampler.h"
#include "imaging/BmpFormat.h"
#include "imaging/BmpResampling.h"
#include "imaging/BmpWriter.h"
#include "imaging/MemoryBudget.h"
#include "platform/Error.h"
#include "tests/support/BmpConformanceCases.h"
#include "tests/support/BmpFileMaker.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ConformanceCase;
using test::Verdict;

// The first differing row, or -1 when both pictures are the same.
std::int32_t FirstDifferentRow(const RasterBitmap& a, const RasterBitmap& b) {
    if (a.Size() != b.Size()) {
        return 0;
    }
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        if (!std::equal(a.Row(y), a.Row(y) + a.RowBytes(), b.Row(y))) {
            return y;
        }
    }
    return -1;
}

// Every row in file order, each put where NextRowY() says: copied out by the source, or taken
// where it holds it (`inPlace`).
RasterBitmap ReadByRows(BmpSource& source, bool bottomUp, bool inPlace = false) {
    RasterBitmap picture(source.Size().width, source.Size().height);
    for (std::int32_t i = 0; i < picture.Height(); ++i) {
        const std::int32_t y = source.NextRowY();
        EXPECT_EQ(y, bottomUp ? picture.Height() - 1 - i : i);
        // Garbage first: a row must be written whole, skipped pixels black.
        std::memset(picture.Row(y), 0x5A, picture.RowBytes());
        if (inPlace) {
            std::memcpy(picture.Row(y), source.ReadRow(), picture.RowBytes());
        } else {
            source.ReadRow(picture.Row(y));
        }
    }
    return picture;
}

RasterBitmap Scaled(BmpSource& source, PictureSize target) {
    RasterBitmap scaled(target.width, target.height);
    std::vector<int> given(static_cast<std::size_t>(target.height), 0);
    ResampleBmp(source, target, [&](std::int32_t y, const std::uint8_t* bgr) {
        ++given[static_cast<std::size_t>(y)];
        std::memcpy(scaled.Row(y), bgr, scaled.RowBytes());
    });
    EXPECT_EQ(std::count(given.begin(), given.end(), 1), target.height) << "a row given twice";
    return scaled;
}

RasterBitmap ScaledWhole(const RasterBitmap& picture, PictureSize target) {
    RasterBitmap scaled(target.width, target.height);
    AreaResampler::ResampleBitmap(picture, target, [&](std::int32_t y, const std::uint8_t* bgr) {
        std::memcpy(scaled.Row(y), bgr, scaled.RowBytes());
    });
    return scaled;
}

class BandedConformance : public testing::TestWithParam<ConformanceCase> {
protected:
    test::ScopedTempDir folder_;
};

// Rows one by one, and rows scaled as they come (shrunk, grown, both, the same size), against the
// builder's picture read or scaled whole: the same pixels, bottom-up files included.
TEST_P(BandedConformance, RowsAndScaledRowsMatchTheWholePicture) {
    const ConformanceCase& c = GetParam();
    const fs::path path = folder_.Path() / (test::CaseName(c.name) + ".bmp");
    test::WriteBytes(path, c.file.Bytes());
    if (c.verdict == Verdict::Refused) {
        for (const bool inPlace : {false, true}) {
            test::ExpectErrorNamingFile(
                [&] {
                    BmpSource source(path);
                    ReadByRows(source, source.BottomUp(), inPlace);
                },
                path);
        }
        return;
    }
    const RasterBitmap expected = c.file.Pixels();
    for (const bool inPlace : {false, true}) {
        BmpSource source(path);
        EXPECT_EQ(source.Size(), expected.Size());
        EXPECT_EQ(source.BottomUp(), !c.file.topDown);
        EXPECT_EQ(FirstDifferentRow(ReadByRows(source, !c.file.topDown, inPlace), expected), -1)
            << (inPlace ? "in place" : "copied");
    }
    const PictureSize size = expected.Size();
    for (const PictureSize target :
         {size, PictureSize{size.width / 3, size.height / 5}, PictureSize{1, 1},
          PictureSize{size.width * 2, size.height * 3 / 2},
          PictureSize{size.width / 2, size.height * 2}}) {
        SCOPED_TRACE(std::to_string(target.width) + "x" + std::to_string(target.height));
        BmpSource source(path);
        EXPECT_EQ(FirstDifferentRow(Scaled(source, target), ScaledWhole(expected, target)), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BandedConformance, testing::ValuesIn(test::ConformanceCases()),
                         [](const auto& info) { return test::CaseName(info.param.name); });

class BmpSourceTest : public test::TempPrefixTest {};

// Rows taken where the source holds them come whole when they cross the end of its read buffer,
// and when one row is longer than the buffer.
TEST_F(BmpSourceTest, RowsTakenInPlaceComeWholeWhateverTheirLength) {
    for (const PictureSize size : {PictureSize{2000, 40}, PictureSize{30000, 3}}) {
        const RasterBitmap picture = test::PatternBitmap(size.width, size.height);
        const fs::path path = Work() / "long rows.bmp";
        WriteBmp(path, picture);
        BmpSource source(path);
        EXPECT_EQ(FirstDifferentRow(ReadByRows(source, true, true), picture), -1) << size.width;
    }
}

// A header may claim rows so long that even the few held at once would not fit: refused by name,
// before anything is allocated.
TEST_F(BmpSourceTest, RowsTooLongForTheMemoryBudgetAreRefusedByName) {
    const std::int32_t width = std::int32_t{1} << 27;
    const test::BmpFileMaker file{.width = width,
                                  .height = 2,
                                  .bits = 8,
                                  .compression = bmp::kCompressionRle8,
                                  .palette = {0x000000},
                                  .pixelData = std::string("\0\1", 2)};
    const fs::path path = Work() / "wide.bmp";
    test::WriteBytes(path, file.Bytes());
    BmpSource source(path);
    ASSERT_GT(AreaResampler::HeldBytes(source.Size(), {1920, 1}), kPictureMemoryBudget);
    test::ExpectErrorNamingFile([&] { ResampleBmp(source, {1920, 1}, {}); }, path);
}

}  // namespace
}  // namespace lumora
