#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/BmpWriter.h"

namespace lumora {

// In the reserved bytes of the file header, which every reader ignores: the bitmaps the rotation
// generates are told by it from the user's own, even a user's bitmap of the same picture.
inline constexpr BmpReservedBytes kGeneratedBitmapTag{'L', 'u', 'm', '4'};

// <prefix>/bitmaps: every bitmap the rotation generates is written here, never beside the user's
// pictures, whose folders are often not the user's to write (system wallpapers, shares, cards).
std::filesystem::path GeneratedBitmapFolder();

// The file name of the bitmap generated from a source: its stem (shortened to a length every file
// system takes) and a hash of the whole source path, so that two pictures of one name in different
// folders never share it. The same on every platform for the same path text.
std::string GeneratedBitmapName(std::string_view sourcePath);

// Whether the file at the path is a bitmap that PreparePicture generated: its header carries the
// tag that no other writer of ours puts there. False when it is missing or unreadable.
bool IsGeneratedBitmap(const std::filesystem::path& path) noexcept;

// Removes the pending bitmaps a state file names (ReadPendingBitmaps): each name that passes
// IsDeletableMark and holds a file IsGeneratedBitmap recognises, and the temporary files an
// interrupted write of it left beside it. A file the user put at such a name since is never
// touched. Returns the generated bitmaps that are still there (a folder that refused the deletion),
// so that the next state file names them again.
std::vector<std::string> RemovePendingBitmaps(const std::vector<std::string>& pending) noexcept;

}  // namespace lumora
