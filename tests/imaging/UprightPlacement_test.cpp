/*
 * Checks UprightPlacement against UprightBitmap: for each orientation 1 to 8 and three band sizes,
 * the stored 7 x 5 pattern is pushed row by row into a 12 x 10 canvas at (3, 2), and the file read
 * back must match a blank bitmap holding the upright picture there.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/UprightPlacement.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

class UprightPlacementTest : public test::TempPrefixTest {};

// Every orientation, with bands of one row, of two rows (the last band short) and of the whole
// picture: the canvas holds exactly the upright picture at its place, black around it.
TEST_F(UprightPlacementTest, PlacesEveryOrientationUprightWhateverTheBand) {
    const RasterBitmap stored = test::PatternBitmap(7, 5);
    const auto rowBytes = stored.RowBytes();
    for (int value = 1; value <= 8; ++value) {
        const auto orientation = static_cast<PictureOrientation>(value);
        const RasterBitmap upright = UprightBitmap(stored, orientation);
        // Five stored rows in two-row bands come out as 2, 2 and 1 rows; 1 << 20 bytes exceeds the
        // whole picture, so it goes in one band.
        for (const std::size_t bandBytes : {rowBytes, 2 * rowBytes, std::size_t{1} << 20}) {
            SCOPED_TRACE("orientation " + std::to_string(value) + ", band of " +
                         std::to_string(bandBytes / rowBytes) + " rows");
            const auto path = Work() / "canvas.bmp";
            {
                BmpRowWriter out(path, 12, 10);
                UprightPlacement placement(out, stored.Size(), orientation, 3, 2, bandBytes);
                for (std::int32_t y = 0; y < stored.Height(); ++y) {
                    placement.PushRow(stored.Row(y));
                }
                // Finish follows the last PushRow and precedes Commit; the scope ends the writer
                // before ReadBmp opens the file.
                placement.Finish();
                out.Commit();
            }
            const RasterBitmap canvas = ReadBmp(path);
            RasterBitmap expected(12, 10);
            for (std::int32_t y = 0; y < upright.Height(); ++y) {
                // 7 x 5 or 5 x 7, the picture fits: at most 3 + 7 = 10 columns and 2 + 7 = 9 rows.
                std::memcpy(expected.Row(y + 2) + 3 * 3, upright.Row(y), upright.RowBytes());
            }
            for (std::int32_t y = 0; y < canvas.Height(); ++y) {
                ASSERT_EQ(std::memcmp(canvas.Row(y), expected.Row(y), canvas.RowBytes()), 0)
                    << "row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace lumora
