#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/DesktopValues.h"

namespace lumora {

// How a picture is laid on the desktop, as an entry's letter stores it: "C" centred, "N" tiled,
// "S" stretched, "B" «Лучший вид» (fitted on a black canvas). Any other letter, the empty one
// included, is kept as it was read: files store it, and it must go back exactly as it came.
class Placement {
public:
    enum class Kind { Centred, Tiled, Stretched, Best, Other };

    // From the stored letter.
    explicit Placement(std::string_view letter);

    Kind GetKind() const { return kind_; }
    bool Is(Kind kind) const { return kind_ == kind; }
    // The letter exactly as it was read.
    const std::string& Letter() const { return letter_; }

    static std::string_view LetterOf(Kind kind);  // "" for Other
    // The kind's own letter, "-" for any other: what a record that must never hold "|" or an
    // empty letter keeps.
    std::string_view KindLetter() const;

    friend bool operator==(const Placement&, const Placement&) = default;

private:
    std::string letter_;
    Kind kind_;
};

// How the desktop values place a picture of this letter: "C" centred, "N" tiled, "S" stretched, and
// "B" centred too (its bitmap is composed for the screen); any other letter sets no placement.
std::optional<WallpaperPlacement> DesktopPlacementOf(const Placement& placement);

}  // namespace lumora
