#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/BmpWriter.h"

namespace lumora {

// In the reserved bytes of the file header, which every reader ignores: the bitmaps the rotation
// generates are told by it from the user's own, even a user's bitmap of the same picture.
inline constexpr BmpReservedBytes kGeneratedBitmapTag{'L', 'u', 'm', '4'};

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
