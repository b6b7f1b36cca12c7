#pragma once

#include <string>
#include <string_view>

namespace lumora {

enum class PictureType { Bitmap, Jpeg, Other };

// The extension of the path's file name from its last ".", upper-cased, with the dot (".JPG");
// empty when the name has no ".". The name starts after the last "/" or "\\": a list written on
// Windows holds its paths as Windows spells them.
std::string UpperExtensionOf(std::string_view path);

// ".BMP" is a bitmap, ".JPG" a JPEG, anything else neither.
PictureType PictureTypeOf(std::string_view path);

// The type a picture list's type column names: "BMP" or "JPG", in any letter case.
PictureType PictureTypeOfText(std::string_view typeText);

}  // namespace lumora
