#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/PictureSize.h"
#include "rotation/Placement.h"

namespace lumora {

// The source path with its last three characters replaced by "bmp".
std::string BitmapPathFor(std::string_view sourcePath);

struct PreparedPicture {
    std::string bitmapPath;  // what "Wallpaper" names
    bool generated = false;  // a bitmap was written: the caller records it in the delete mark
    // "B" on monitors of other sizes than the canvas: the bitmaps composed for them, beside the
    // main one (MonitorBitmapPath); generated bitmaps the caller names as pending.
    std::vector<std::string> monitorBitmaps;
};

// Called with the paths of every bitmap a preparation generates (the main one first) once their
// free names are chosen and before anything is written there or beside them, so that the caller
// can record the names first (the state file's pending record); an error it throws ends the
// preparation with nothing written.
using BitmapAnnouncement = std::function<void(const std::vector<std::string>& bitmapPaths)>;

// Turns a picture entry into the file the desktop shows. "B": composed on a black canvas of
// `bestCanvas` (the picture's own size when empty); a .jpg of any other letter: decoded at full
// size; a .bmp of any other letter: nothing opened, the source is the wallpaper as it is spelled.
// A generated bitmap is written into `bitmapFolder` (made when missing) under its
// GeneratedBitmapName, never over an existing file: a taken name gives way to "<name>.2.bmp" and
// on. Error naming the file when the source cannot be read or the bitmap cannot be written;
// nothing is then left at the bitmap path. A generated bitmap carries the generated-bitmap tag in
// its file header (IsGeneratedBitmap).
//
// "B" with `monitorSizes` (the session's monitors): a bitmap for each distinct size other than the
// canvas is composed too, from the same decode, under the main bitmap's name and that size
// (MonitorBitmapPath); the main name is free only when those beside it are free too. A preparation
// that fails leaves none of them.
PreparedPicture PreparePicture(const std::string& sourcePath, const Placement& placement,
                               std::optional<PictureSize> bestCanvas,
                               const std::filesystem::path& bitmapFolder,
                               const BitmapAnnouncement& announce = {},
                               std::span<const PictureSize> monitorSizes = {});

}  // namespace lumora
