#include <gtest/gtest.h>

#include "platform/AsciiCase.h"

namespace lumora {
namespace {

TEST(AsciiCase, OnlyAsciiLettersChange) {
    EXPECT_EQ(AsciiUpper(".jpg Reg_SZ 09"), ".JPG REG_SZ 09");
    EXPECT_EQ(AsciiLower("/ADD /Ve @Z["), "/add /ve @z[");
    // Cyrillic and stray bytes pass through untouched, byte for byte.
    EXPECT_EQ(AsciiUpper("кАртинка.бмп\xff"), "кАртинка.бмп\xff");
    EXPECT_EQ(AsciiLower("КАРТИНКА\x80"), "КАРТИНКА\x80");
}

}  // namespace
}  // namespace lumora
