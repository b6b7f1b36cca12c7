#include <gtest/gtest.h>

#include "rotation/Placement.h"

namespace lumora {
namespace {

TEST(Placement, KnownLettersGiveTheirKindAndBack) {
    using Kind = Placement::Kind;
    for (const Kind kind : {Kind::Centred, Kind::Tiled, Kind::Stretched, Kind::Best}) {
        const Placement placement(Placement::LetterOf(kind));
        EXPECT_EQ(placement.GetKind(), kind);
        EXPECT_EQ(placement.Letter(), Placement::LetterOf(kind));
    }
    EXPECT_EQ(Placement("B").GetKind(), Kind::Best);
    EXPECT_EQ(Placement("N").GetKind(), Kind::Tiled);
}

// Files store whatever letter they were given; it must be written back byte for byte.
TEST(Placement, AnyOtherLetterIsKeptExactly) {
    for (const char* letter : {"", "b", "c", "Ж", "BB", " ", "\xff"}) {
        const Placement placement(letter);
        EXPECT_EQ(placement.GetKind(), Placement::Kind::Other) << letter;
        EXPECT_EQ(placement.Letter(), letter);
    }
}

}  // namespace
}  // namespace lumora
