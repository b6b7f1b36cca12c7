#pragma once

#include <cstdint>
#include <filesystem>

namespace lumora {

// The most memory that one picture may take where it cannot be read a band at a time: a whole
// decoded picture, or a progressive JPEG's coefficients, which libjpeg holds for the whole picture.
// A header may claim any size; above this the picture is refused by name instead of the program
// being killed for want of memory. 256 MiB holds an 89-megapixel picture at 24 bits, or the
// coefficients of a progressive 89-megapixel JPEG with halved colour (44 megapixels without).
inline constexpr std::uint64_t kPictureMemoryBudget = std::uint64_t{256} << 20;

// Throws Error naming the file when `bytes` exceed kPictureMemoryBudget.
void CheckPictureMemory(std::uint64_t bytes, const std::filesystem::path& file);

}  // namespace lumora
