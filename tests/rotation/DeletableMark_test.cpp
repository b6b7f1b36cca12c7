/*
 * Checks that IsDeletableMark accepts only names ending in ".bmp", in any letter case, even a bare
 * ".bmp".
 */
#include <gtest/gtest.h>

#include "rotation/DeletableMark.h"

namespace lumora {
namespace {

TEST(DeleteMark, OnlyBitmapNamesMayBeDeleted) {
    EXPECT_TRUE(IsDeletableMark("/p/SEA.bmp"));
    EXPECT_TRUE(IsDeletableMark("/p/SEA.lumora.BMP"));
    EXPECT_TRUE(IsDeletableMark(".bmp"));
    EXPECT_FALSE(IsDeletableMark("/p/SEA.jpg"));
    EXPECT_FALSE(IsDeletableMark("/p/SEAbmp"));
    EXPECT_FALSE(IsDeletableMark("/p/SEA.bmp.txt"));
    EXPECT_FALSE(IsDeletableMark(""));
}

}  // namespace
}  // namespace lumora
