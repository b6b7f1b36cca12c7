/*
 * Turns picture entries into bar-separated lines and back. Saving writes path, letter and size
 * text for each entry in list order. Loading parses each line and rebuilds the type text from the
 * path; one line without a bar fails the whole load.
 */
#include "configurator/model/ListFile.h"

#include <algorithm>

#include "common/TextLines.h"
#include "configurator/model/EntryRules.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace lumora {

namespace {

// The length of the UTF-8 character that starts with this byte (1 for a stray byte).
std::size_t CharacterLength(unsigned char lead) {
    // Judged by the lead byte alone: 0xF0 and up counts as four bytes, 0xE0 as three, 0xC0 as two,
    // and anything lower, continuation bytes included, as one.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

}  // namespace

std::string ListFileLine(const PictureEntry& entry) {
    return entry.path + "|" + entry.letter + "|" + entry.sizeText;
}

std::optional<PictureEntry> ParseListFileLine(std::string_view line) {
    const auto first = line.find('|');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const auto last = line.rfind('|');
    PictureEntry entry;
    entry.path = std::string(line.substr(0, first));
    const std::string_view afterFirst = line.substr(first + 1);
    if (!afterFirst.empty()) {
        // Takes the whole first character after the bar, so a multi-byte letter is not split,
        // capped by what is left of the line.
        const std::size_t length = std::min(
            CharacterLength(static_cast<unsigned char>(afterFirst.front())), afterFirst.size());
        entry.letter = std::string(afterFirst.substr(0, length));
    }
    entry.typeText = TypeTextFor(entry.path);
    // With a single bar, last equals first, so "a.jpg|C" gives size text "C".
    entry.sizeText = std::string(line.substr(last + 1));
    return entry;
}

void SaveListFile(const std::filesystem::path& file, const PictureList& list) {
    TextLines lines;
    lines.reserve(list.Size());
    for (const PictureEntry& entry : list.Entries()) {
        lines.push_back(ListFileLine(entry));
    }
    SaveTextLines(file, lines);
}

std::vector<PictureEntry> LoadListFile(const std::filesystem::path& file) {
    const TextLines lines = LoadTextLines(file);
    std::vector<PictureEntry> entries;
    entries.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto entry = ParseListFileLine(lines[i]);
        if (!entry) {
            throw Error(ErrorKind::ListFileLineWithoutBar,
                        {PathToUtf8(file), std::to_string(i + 1)});
        }
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace lumora
