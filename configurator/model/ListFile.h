#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/model/PictureList.h"

namespace lumora {

// A list file (.iml) holds one line per entry, in list order: path "|" letter "|" size text. The
// caption and type text are not stored; they come from the path. Written in Windows-1251, or whole
// in UTF-8 with a byte-order mark when a path does not fit; every line ends in CR LF.

std::string ListFileLine(const PictureEntry& entry);

// The entry of one line: the path up to the first "|", the one character after it as the letter
// (empty when the line ends there), the text after the last "|" as the size text. Nothing for a
// line without "|".
std::optional<PictureEntry> ParseListFileLine(std::string_view line);

// Replaces the file whole and atomically: a failed save leaves the old file as it was. Error
// naming the file.
void SaveListFile(const std::filesystem::path& file, const PictureList& list);

// Reads and checks the whole file before anything is handed back: all entries, or an error naming
// the file (and the line number of a line without "|") when it cannot be read.
std::vector<PictureEntry> LoadListFile(const std::filesystem::path& file);

}  // namespace lumora
