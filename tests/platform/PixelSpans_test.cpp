#include "platform/PixelSpans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumora {
namespace {

// Every length from every start of a 32-byte block, so that the wide steps, the narrow ones and the
// last pixels each meet every end; nothing is written before or past the run.
TEST(PixelSpans, EveryLengthAndStartIsSetOrCopiedWhole) {
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    for (std::size_t start = 0; start < 8; ++start) {
        for (std::size_t count = 0; count <= 80; ++count) {
            std::vector<std::uint32_t> from(start + count);
            for (std::size_t i = 0; i < from.size(); ++i) {
                from[i] = static_cast<std::uint32_t>(i * 2654435761u);
            }
            std::vector<std::uint32_t> filled(start + count + 1, kUntouched);
            std::vector<std::uint32_t> copied(start + count + 1, kUntouched);
            FillPixels(filled.data() + start, count, 0x00123456);
            CopyPixels(from.data() + start, count, copied.data() + start);
            for (std::size_t i = 0; i < filled.size(); ++i) {
                const bool inside = i >= start && i < start + count;
                EXPECT_EQ(filled[i], inside ? 0x00123456 : kUntouched) << start << "+" << count;
                EXPECT_EQ(copied[i], inside ? from[i] : kUntouched) << start << "+" << count;
            }
        }
    }
}

}  // namespace
}  // namespace lumora
