/*
 * Checks that SplitDisplayResolution splits at the first comma only. With no comma the width is
 * empty, and later commas stay in the height.
 */
#include <gtest/gtest.h>

#include "rotation/DisplayResolution.h"

namespace lumora {
namespace {

TEST(DisplayResolution, SplitsAtTheFirstComma) {
    EXPECT_EQ(SplitDisplayResolution("1024,768").width, "1024");
    EXPECT_EQ(SplitDisplayResolution("1024,768").height, "768");
    EXPECT_EQ(SplitDisplayResolution("1024").width, "");
    EXPECT_EQ(SplitDisplayResolution("1024,").height, "");
    EXPECT_EQ(SplitDisplayResolution("1,2,3").height, "2,3");
}

}  // namespace
}  // namespace lumora
