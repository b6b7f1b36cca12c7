#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LineSplitting.h"

namespace lumora {

// The lines of a schedule, state or list file, as UTF-8 text.
using TextLines = std::vector<std::string>;

// How much of a text file is read at most, so that a file that is no list of ours (or a damaged
// one) is refused with its size instead of filling the memory. A schedule or list file of a
// million pictures fits, at 128 bytes a line on average.
inline constexpr std::uint64_t kTextFileByteLimit = std::uint64_t{128} << 20;
// A state file is a few lines: its index, its delete mark and a few pending bitmaps.
inline constexpr std::uint64_t kStateFileByteLimit = std::uint64_t{1} << 20;

// Reads a file whole: UTF-8 when it starts with the UTF-8 byte-order mark, Windows-1251 otherwise.
// Error naming the file when it cannot be read, holds more than `byteLimit` bytes or its UTF-8 is
// damaged.
TextLines LoadTextLines(const std::filesystem::path& path,
                        std::uint64_t byteLimit = kTextFileByteLimit);

// Replaces the file whole and atomically; every line, the last included, ends in CR LF. Written in
// Windows-1251 when every character fits and the bytes do not begin as the UTF-8 byte-order mark
// does, else as UTF-8 with a byte-order mark. Error naming the file for a line holding CR or LF, or
// when the file cannot be written (the old file then stays).
void SaveTextLines(const std::filesystem::path& path, const TextLines& lines);

}  // namespace lumora
