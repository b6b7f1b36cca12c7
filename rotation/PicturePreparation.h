#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/PictureSize.h"
#include "imaging/Placement.h"

namespace lumora {

// The source path with its last three characters replaced by "bmp".
std::string BitmapPathFor(std::string_view sourcePath);

struct PreparedPicture {
    std::string bitmapPath;  // what "Wallpaper" names
    bool generated = false;  // a bitmap was written: the caller records it in the delete mark
};

// Called with a generated bitmap's path once its free name is chosen and before anything is written
// there or beside it, so that the caller can record the name first (the state file's pending
// record); an error it throws ends the preparation with nothing written.
using BitmapAnnouncement = std::function<void(const std::string& bitmapPath)>;

// Turns a picture entry into the file the desktop shows. "B": composed on a black canvas of
// `bestCanvas` (the picture's own size when empty); a .jpg of any other letter: decoded at full
// size; a .bmp of any other letter: nothing opened, the source is the wallpaper as it is spelled.
// A generated bitmap is written into `bitmapFolder` (made when missing) under its
// GeneratedBitmapName, never over an existing file: a taken name gives way to "<name>.2.bmp" and
// on. Error naming the file when the source cannot be read or the bitmap cannot be written;
// nothing is then left at the bitmap path. A generated bitmap carries the generated-bitmap tag in
// its file header (IsGeneratedBitmap).
PreparedPicture PreparePicture(const std::string& sourcePath, const Placement& placement,
                               std::optional<PictureSize> bestCanvas,
                               const std::filesystem::path& bitmapFolder,
                               const BitmapAnnouncement& announce = {});

}  // namespace lumora
