/*
 * Reads and edits INI text in the form QSettings writes, as plain strings with no file access.
 * Both public functions split the text into lines and walk them while tracking whether the latest
 * "[group]" line names the wanted group. Lookup stops at the first matching key and turns its
 * value back from Qt's escapes through Unescaped and Utf16Units. Editing rebuilds the text line by
 * line, replacing or inserting one "key=value" line that is not escaped.
 */
#include "platform/desktop/QtIniText.h"

#include <cstdint>
#include <vector>

namespace lumora {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF lines compare like LF ones; an
// all-blank line gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

// The file's lines, each without its end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A last line without '\n' is taken whole, and a final '\n' adds no empty line: "a\nb\n"
        // gives two lines.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::optional<std::string_view> GroupOf(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    // Two characters at least, so "[" alone is no group; "[]" gives an empty group name.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        return trimmed.substr(1, trimmed.size() - 2);
    }
    return std::nullopt;
}

// The key of a "key=value" line; nothing for any other line.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    // Only the first '=' splits, so a value may hold '='; a line starting with ';' after trimming
    // is a comment even when it holds one.
    if (equals == std::string_view::npos || Trimmed(line).starts_with(';')) {
        return std::nullopt;
    }
    return Trimmed(line.substr(0, equals));
}

// One to four bytes by range: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Qt writes a character beyond ASCII as "\x" and the hex code of each UTF-16 unit: a pair of
// surrogates comes as two escapes and makes one character.
class Utf16Units {
public:
    explicit Utf16Units(std::string& out) : out_(out) {}
    ~Utf16Units() { Flush(); }
    Utf16Units(const Utf16Units&) = delete;
    Utf16Units& operator=(const Utf16Units&) = delete;

    void Add(std::uint32_t unit) {
        // A low surrogate after a waiting high one makes one character: D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xDC00 && unit < 0xE000 && high_ != 0) {
            AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
            high_ = 0;
            return;
        }
        // Any other unit first ends a waiting high surrogate, which then has no pair.
        Flush();
        if (unit >= 0xD800 && unit < 0xDC00) {
            high_ = unit;
        } else {
            AppendUtf8(out_, unit);
        }
    }
    void Flush() {
        if (high_ != 0) {
            // A high surrogate that never got its low one is written as U+FFFD.
            AppendUtf8(out_, 0xFFFD);
            high_ = 0;
        }
    }

private:
    std::string& out_;
    std::uint32_t high_ = 0;  // a high surrogate waiting for its pair; 0: none
};

int DigitValue(char c, int base) {
    // Starting at base makes every non-digit fail the check below; 'a' to 'f' are 8 or more, so
    // octal takes only 0 to 7.
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

std::string Unescaped(std::string_view value) {
    std::string out;
    Utf16Units units(out);
    bool quoted = false;
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i++];
        // Quotes are dropped wherever they stand, not copied.
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // A backslash that ends the value is kept as it is.
        if (c != '\\' || i == value.size()) {
            units.Flush();
            out += c;
            continue;
        }
        const char escape = value[i++];
        // \x starts hex; an octal digit starts octal and is itself the first digit; every other
        // escape goes to the switch.
        const int base = escape == 'x' ? 16 : DigitValue(escape, 8) >= 0 ? 8 : 0;
        if (base != 0) {
            // As long as digits follow: Qt escapes a digit that follows an escape.
            std::uint32_t code = base == 8 ? static_cast<std::uint32_t>(escape - '0') : 0;
            // Digits are taken until a non-digit or until the code passes 0xFFFF: \x20ac gives
            // 0x20AC, and \101 gives 65, 'A'.
            while (i < value.size() && DigitValue(value[i], base) >= 0 && code <= 0xFFFF) {
                code = code * static_cast<std::uint32_t>(base) +
                       static_cast<std::uint32_t>(DigitValue(value[i++], base));
            }
            units.Add(code);
            continue;
        }
        units.Flush();
        switch (escape) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                out += escape;
                break;  // \" \' \? \\ and the unknown ones
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> QtIniValue(std::string_view text, std::string_view group,
                                      std::string_view key) {
    bool inGroup = false;
    for (const std::string_view line : Lines(text)) {
        if (const auto lineGroup = GroupOf(line)) {
            // Each group line sets the flag afresh, so keys count only under the wanted group; a
            // group written twice is searched in both, and the first key found wins.
            inGroup = *lineGroup == group;
        } else if (const auto lineKey = KeyOf(line); inGroup && lineKey && *lineKey == key) {
            // Everything after the first '=', trimmed, then unescaped.
            return Unescaped(Trimmed(line.substr(line.find('=') + 1)));
        }
    }
    return std::nullopt;
}

std::string WithQtIniValue(std::string_view text, std::string_view group, std::string_view key,
                           std::string_view value) {
    const std::string line = std::string(key) + "=" + std::string(value);
    const std::vector<std::string_view> lines = Lines(text);
    // Where the line goes: in place of the key's, or after the group's last key.
    std::optional<std::size_t> replaced;
    std::optional<std::size_t> after;
    bool inGroup = false;
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
        if (const auto lineGroup = GroupOf(lines[i])) {
            inGroup = *lineGroup == group;
            // Points at the group's header until one of its keys is seen; a later section of the
            // same group moves it there.
            after = inGroup ? std::optional<std::size_t>(i) : after;
        } else if (const auto lineKey = KeyOf(lines[i]); inGroup && lineKey) {
            after = i;
            // The loop stops at the first match, so only that line is replaced.
            replaced = *lineKey == key ? std::optional<std::size_t>(i) : std::nullopt;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += replaced == i ? std::string_view(line) : lines[i];
        // Every line gets '\n', so text without a final one gains it.
        out += '\n';
        // "[Desktop]\nWallpaper=a\n" with WallpaperMode and fit becomes
        // "[Desktop]\nWallpaper=a\nWallpaperMode=fit\n".
        if (!replaced && after == i) {
            out += line + "\n";
        }
    }
    if (!after) {
        // A missing group goes at the end, after a blank line unless the text is empty or already
        // ends with one.
        out += (out.empty() || out.ends_with("\n\n") ? "[" : "\n[") + std::string(group) + "]\n" +
               line + "\n";
    }
    return out;
}

}  // namespace lumora
