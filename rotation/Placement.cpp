/*
 * Maps stored placement letters to kinds, and kinds to desktop placements, keeping each letter
 * exactly as it was read.
 */
#include "rotation/Placement.h"

namespace lumora {

namespace {

constexpr Placement::Kind kLettered[] = {Placement::Kind::Centred, Placement::Kind::Tiled,
                                         Placement::Kind::Stretched, Placement::Kind::Best};

}  // namespace

// The match is exact and case-sensitive: "c", "" or "X" stay Kind::Other, with the letter kept as
// read.
Placement::Placement(std::string_view letter) : letter_(letter), kind_(Kind::Other) {
    for (const Kind kind : kLettered) {
        // There is no break, but the four letters differ, so at most one kind matches.
        if (letter == LetterOf(kind)) {
            kind_ = kind;
        }
    }
}

std::string_view Placement::LetterOf(Kind kind) {
    switch (kind) {
        case Kind::Centred:
            return "C";
        case Kind::Tiled:
            return "N";
        case Kind::Stretched:
            return "S";
        case Kind::Best:
            return "B";
        case Kind::Other:
            break;
    }
    // Kind::Other, and any value outside the enum, yields the empty letter.
    return "";
}

std::string_view Placement::KindLetter() const {
    // Every Other letter, the empty one included, is written as "-", while Letter() still returns
    // the original.
    return kind_ == Kind::Other ? "-" : LetterOf(kind_);
}

std::optional<WallpaperPlacement> DesktopPlacementOf(const Placement& placement) {
    switch (placement.GetKind()) {
        case Placement::Kind::Centred:
        // Best is centred because its bitmap is already composed at the canvas size.
        case Placement::Kind::Best:
            return WallpaperPlacement::Centred;
        case Placement::Kind::Tiled:
            return WallpaperPlacement::Tiled;
        case Placement::Kind::Stretched:
            return WallpaperPlacement::Stretched;
        case Placement::Kind::Other:
            break;
    }
    // No placement: MonitorPictures then falls back to the desktop's own placement through
    // value_or.
    return std::nullopt;
}

}  // namespace lumora
