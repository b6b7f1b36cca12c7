/*
 * ParseInt32 accepts only an optional sign followed by decimal digits that fit in 32 bits. It
 * throws Error on blanks, fractions, hex, exponents, overflow or a bare sign.
 */
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "platform/IntegerText.h"

namespace lumora {
namespace {

TEST(IntegerText, OnlyWholeDecimalNumbersIn32Bits) {
    EXPECT_EQ(ParseInt32("1024"), 1024);
    EXPECT_EQ(ParseInt32("-7"), -7);
    EXPECT_EQ(ParseInt32("+7"), 7);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    for (std::string_view bad : {"", " 1", "1 ", "1.5", "0x10", "2147483648", "+-1", "-", "1e3"}) {
        EXPECT_THROW(ParseInt32(bad), Error) << bad;
    }
}

}  // namespace
}  // namespace lumora
