#include "imaging/BmpWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imaging/BmpReader.h"
#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::ExpectErrorNamingFile;

bool SamePixels(const RasterBitmap& a, const RasterBitmap& b) {
    if (a.Size() != b.Size()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (!std::equal(a.Row(y), a.Row(y) + a.RowBytes(), b.Row(y))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class BmpWriterTest : public test::TempPrefixTest {};

TEST_F(BmpWriterTest, RoundTripsEveryRowPadding) {
    // Widths 1..4 give row paddings 1, 2, 3 and 0 bytes.
    for (int width = 1; width <= 5; ++width) {
        for (int height : {1, 3}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            const fs::path path = Work() / "round.bmp";
            const RasterBitmap original = test::PatternBitmap(width, height);
            WriteBmp(path, original);
            const std::uintmax_t stride = (width * 3 + 3) / 4 * 4;
            EXPECT_EQ(fs::file_size(path), 54 + stride * height);
            EXPECT_TRUE(SamePixels(ReadBmp(path), original));
        }
    }
}

TEST_F(BmpWriterTest, WritesA24BitBottomUpInfoHeader) {
    const fs::path path = Work() / "header.bmp";
    WriteBmp(path, test::SolidBitmap(2, 2, 1, 2, 3));
    const std::string bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 54u + 2 * 8);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes[10], 54);  // data offset
    EXPECT_EQ(bytes[14], 40);  // BITMAPINFOHEADER
    EXPECT_EQ(bytes[22], 2);   // positive height: bottom-up
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    EXPECT_EQ(bytes.substr(54, 8), std::string("\x01\x02\x03\x01\x02\x03\0\0", 8));
}

TEST_F(BmpWriterTest, RowWriterTakesRowsInAnyOrder) {
    const fs::path path = Work() / "rows.bmp";
    const RasterBitmap original = test::PatternBitmap(7, 5);
    BmpRowWriter writer(path, 7, 5);
    for (int y : {3, 0, 4, 2, 1}) {
        writer.WriteRow(y, original.Row(y));
    }
    EXPECT_FALSE(fs::exists(path)) << "visible before Commit";
    writer.Commit();
    EXPECT_TRUE(SamePixels(ReadBmp(path), original));
    EXPECT_EQ(FolderEntries(Work()), std::vector<std::string>{"rows.bmp"});
}

// Rows are gathered in bands of 256 KiB and written a band at a time; at this width a band holds
// two rows. Spans come back to rows whose band was written already, and a band is left with gaps,
// which must stay black without covering what an earlier band wrote.
TEST_F(BmpWriterTest, SpansInAnyOrderAcrossBandsKeepEveryPixel) {
    const fs::path path = Work() / "bands.bmp";
    const int width = 30000;
    const int half = width / 2;
    const RasterBitmap original = test::PatternBitmap(width, 7);
    BmpRowWriter writer(path, width, 7);
    const auto left = [&](int y) { writer.WriteSpan(y, 0, original.Row(y), half); };
    const auto right = [&](int y) {
        writer.WriteSpan(y, half, original.Row(y) + half * 3, width - half);
    };
    left(6);
    left(0);   // another band: the first is written
    right(6);  // back to a written row
    writer.WriteRow(3, original.Row(3));
    left(5);
    right(0);
    right(5);
    for (int y : {1, 2, 4}) {
        writer.WriteRow(y, original.Row(y));
    }
    writer.Commit();
    EXPECT_TRUE(SamePixels(ReadBmp(path), original));
}

// The band is reused without clearing: what a row did not get must be black in the file, not what
// an earlier row left in the band. Row 5 fills the band's first row whole; row 3 takes that place
// in the next band with its right half only; row 1 gets two stretches with a gap between them.
TEST_F(BmpWriterTest, WhatARowDidNotGetStaysBlack) {
    const fs::path path = Work() / "gaps.bmp";
    const int width = 30000;
    const RasterBitmap original = test::PatternBitmap(width, 6);
    RasterBitmap expected = test::SolidBitmap(width, 6, 0, 0, 0);
    const auto copy = [&](int y, int x, int count) {
        std::copy(original.Row(y) + x * 3, original.Row(y) + (x + count) * 3,
                  expected.Row(y) + x * 3);
    };
    BmpRowWriter writer(path, width, 6);
    writer.WriteRow(5, original.Row(5));
    copy(5, 0, width);
    writer.WriteSpan(3, width / 2, original.Row(3) + width / 2 * 3, width / 2);
    copy(3, width / 2, width / 2);
    writer.WriteSpan(1, 0, original.Row(1), 100);
    writer.WriteSpan(1, 200, original.Row(1) + 200 * 3, 100);
    copy(1, 0, 100);
    copy(1, 200, 100);
    writer.Commit();
    EXPECT_TRUE(SamePixels(ReadBmp(path), expected));
}

TEST_F(BmpWriterTest, WriterWithoutCommitLeavesNothing) {
    const fs::path path = Work() / "abandoned.bmp";
    {
        BmpRowWriter writer(path, 4, 4);
        const RasterBitmap row = test::SolidBitmap(4, 1, 9, 9, 9);
        writer.WriteRow(0, row.Row(0));
    }
    EXPECT_TRUE(FolderEntries(Work()).empty());
}

TEST_F(BmpWriterTest, ReplacesAnOldFileWhole) {
    const fs::path path = Work() / "old.bmp";
    test::WriteBytes(path, "old contents");
    const RasterBitmap picture = test::PatternBitmap(3, 2);
    WriteBmp(path, picture);
    EXPECT_TRUE(SamePixels(ReadBmp(path), picture));
    EXPECT_EQ(FolderEntries(Work()), std::vector<std::string>{"old.bmp"});
}

TEST_F(BmpWriterTest, RefusesBadSizesAndRows) {
    const fs::path path = Work() / "bad.bmp";
    ExpectErrorNamingFile([&] { BmpRowWriter(path, 0, 10); }, path);
    ExpectErrorNamingFile([&] { BmpRowWriter(path, 1 << 20, 1 << 20); }, path);
    ExpectErrorNamingFile([&] { WriteBmp(path, RasterBitmap()); }, path);

    BmpRowWriter writer(path, 2, 2);
    const RasterBitmap row = test::SolidBitmap(2, 1, 0, 0, 0);
    ExpectErrorNamingFile([&] { writer.WriteRow(2, row.Row(0)); }, path);
    // Spans must lie inside their row.
    ExpectErrorNamingFile([&] { writer.WriteSpan(0, 1, row.Row(0), 2); }, path);
    ExpectErrorNamingFile([&] { writer.WriteSpan(0, -1, row.Row(0), 1); }, path);
    ExpectErrorNamingFile([&] { writer.WriteSpan(1, 0, row.Row(0), -1); }, path);
    ExpectErrorNamingFile([&] { writer.WriteRow(-1, row.Row(0)); }, path);
    writer.Commit();
    ExpectErrorNamingFile([&] { writer.Commit(); }, path);
}

}  // namespace
}  // namespace lumora
