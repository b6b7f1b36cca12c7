/*
 * Reads and rewrites KDE-style configuration files as a list of lines, so every line it does not
 * set stays as it was. LinesOf splits the file. SectionOf finds the run of lines under a group's
 * header, and KeyOf picks the key out of each line in that run. SetKdeConfigValues replaces or
 * inserts key lines there and writes the whole text back. ReadKdeConfigValue returns the first
 * matching key's value. Values pass through Escaped on the way in and Unescaped on the way out.
 */
#include "platform/desktop/KdeConfigFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/Files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Nested groups become one header of joined brackets: {"Greeter", "Wallpaper"} gives
// "[Greeter][Wallpaper]". SectionOf compares that header with each trimmed line.
std::string GroupLine(const KdeConfigGroup& group) {
    std::string line;
    for (const std::string& name : group) {
        line += "[" + name + "]";
    }
    return line;
}

// Carriage returns are trimmed too, so a file with CRLF endings still matches. Text made only of
// blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Any line that starts with '[' after trimming ends a section, whether or not it is a well-formed
// header.
bool IsGroupLine(std::string_view line) {
    return Trimmed(line).starts_with('[');
}

// The key of a "key=value" line; nothing for a comment, a blank or a group line.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::string_view text = Trimmed(line);
    const auto equals = text.find('=');
    // A line with no '=' is not a key line. The key is trimmed, so "Image = x" has the key
    // "Image".
    if (text.empty() || text.front() == '#' || text.front() == '[' ||
        equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Trimmed(text.substr(0, equals));
}

// Only a blank at the very start or end becomes "\s": "  a b " gives "\s a b\s". Backslashes are
// doubled so that Unescaped reads each pair back as one.
std::string Escaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == ' ' && (i == 0 || i + 1 == value.size())) {
            text += "\\s";
        } else {
            text += c;
        }
    }
    return text;
}

// A lone backslash at the end is kept as it is. Any escaped character not listed below stands for
// itself, so two backslashes give one.
std::string Unescaped(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == 'n') {
            value += '\n';
        } else if (next == 't') {
            value += '\t';
        } else if (next == 'r') {
            value += '\r';
        } else if (next == 's') {
            value += ' ';
        } else if (next == 'x' && i + 2 < text.size()) {
            value += static_cast<char>(
                std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            // Skips the two hex digits just consumed.
            i += 2;
        } else {
            value += next;
        }
    }
    return value;
}

// A missing file reads as no lines, so the first write creates it. Splitting on '\n' gives no
// empty last line: "a\nb\n" gives {"a", "b"}, while "a\n\nb" keeps its empty middle line.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    if (!fs::exists(file)) {
        return lines;
    }
    const std::string text = ReadWholeFile(file);
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of the group's section, [first, last): after its group line up to the next group
// line; nothing when the file has no such group.
std::optional<std::pair<std::size_t, std::size_t>> SectionOf(const std::vector<std::string>& lines,
                                                             const KdeConfigGroup& group) {
    const std::string header = GroupLine(group);
    // The first header that matches wins; a later repeat of the same group is never looked at.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trimmed(lines[i]) != header) {
            continue;
        }
        // The section is empty, [i+1, i+1), when the next line is another header.
        std::size_t last = i + 1;
        while (last < lines.size() && !IsGroupLine(lines[last])) {
            ++last;
        }
        return std::pair{i + 1, last};
    }
    return std::nullopt;
}

}  // namespace

void SetKdeConfigValues(const fs::path& file, const KdeConfigGroup& group,
                        const KdeConfigValues& values) {
    std::vector<std::string> lines = LinesOf(file);
    auto section = SectionOf(lines, group);
    if (!section) {
        // A missing group is appended after one blank line, unless the file is empty or already
        // ends in a blank line.
        if (!lines.empty() && !Trimmed(lines.back()).empty()) {
            lines.emplace_back();
        }
        lines.push_back(GroupLine(group));
        // An empty range just past the new header: both bounds equal the line count.
        section = std::pair{lines.size(), lines.size()};
    }
    auto [first, last] = *section;
    // New keys go after the group's last key, before the blank lines that part it from the next.
    std::size_t end = last;
    // Example: the section lines {"a=1", "", ""} leave end at the first blank, so a new "b=2"
    // lands right after "a=1".
    while (end > first && Trimmed(lines[end - 1]).empty()) {
        --end;
    }
    for (const auto& entry : values) {
        // Named, not a structured binding: clang before 16 cannot capture one in a lambda.
        const std::string& key = entry.first;
        const std::string line = key + "=" + Escaped(entry.second);
        // The search covers keys inserted by earlier entries, because end grows with each insert.
        // A key listed twice in values therefore ends with its last value.
        const auto held = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                       lines.begin() + static_cast<std::ptrdiff_t>(end),
                                       [&](const std::string& l) { return KeyOf(l) == key; });
        if (held != lines.begin() + static_cast<std::ptrdiff_t>(end)) {
            *held = line;
        } else {
            // Inserting shifts the later lines; end moves on so the new keys keep the order they
            // were given in.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), line);
            ++end;
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        // Every line, the last one included, ends with '\n'.
        text += line + "\n";
    }
    std::error_code ignored;
    // A failure here is not raised; the write that follows decides the outcome.
    fs::create_directories(file.parent_path(), ignored);
    WriteFileAtomically(file, text);
}

std::optional<std::string> ReadKdeConfigValue(const fs::path& file, const KdeConfigGroup& group,
                                              std::string_view key) {
    const std::vector<std::string> lines = LinesOf(file);
    const auto section = SectionOf(lines, group);
    if (!section) {
        return std::nullopt;
    }
    // Only the first matching key counts. Its value is everything after the first '=', trimmed and
    // then unescaped: " a\sb" becomes "a b". Trimming comes first, which is why Escaped marks
    // blanks at the ends as "\s".
    for (std::size_t i = section->first; i < section->second; ++i) {
        if (KeyOf(lines[i]) == key) {
            const std::string_view line = lines[i];
            return Unescaped(Trimmed(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
}

}  // namespace lumora
