/*
 * Builds and splits the text form of registry key paths, and folds names so they compare without
 * regard to case. FoldRegistryName lowers ASCII through AsciiLower and a set of two-byte UTF-8
 * letters through FoldTwoByteCodePoint, writing each character back in the same number of bytes,
 * so the folded name is exactly as long as the original. SplitRegistryKeyPath turns a path into
 * the names the store walks level by level; FullRegistryKeyName rebuilds the root-prefixed form
 * used in error texts.
 */
#include "platform/RegistryNames.h"

#include <cstdint>

#include "platform/AsciiCase.h"
#include "platform/Error.h"
#include "platform/TextEncoding.h"

namespace lumora {
namespace {

// Lower case of the letters whose cases both lie in U+0080..U+07FF (two-byte UTF-8), so folding
// never changes a character's encoded length.
char32_t FoldTwoByteCodePoint(char32_t c) {
    // Parity picks the upper case in the paired ranges: U+0100 is even and becomes U+0101, U+0139
    // is odd and becomes U+013A, while U+0101 and U+013A come back unchanged.
    const bool even = c % 2 == 0;
    // Ranges whose lower case lies a fixed distance up, e.g. U+0410 + 0x20 = U+0430, and below
    // U+0400 + 0x50 = U+0450.
    if ((c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) ||
        (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F)) {
        return c + 0x20;
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    if (c == 0x0178) {
        return 0x00FF;
    }
    if (c == 0x0386) {
        return 0x03AC;
    }
    if (c >= 0x0388 && c <= 0x038A) {
        return c + 0x25;
    }
    if (c == 0x038C) {
        return 0x03CC;
    }
    if (c == 0x038E || c == 0x038F) {
        return c + 0x3F;
    }
    if (c == 0x04C0) {
        return 0x04CF;
    }
    const bool pairedEvenUpper = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
                                 (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) ||
                                 (c >= 0x04D0 && c <= 0x052F);
    const bool pairedOddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E) ||
                                (c >= 0x04C1 && c <= 0x04CE);
    if ((pairedEvenUpper && even) || (pairedOddUpper && !even)) {
        return c + 1;
    }
    return c;
}

}  // namespace

// Any root other than LocalMachine is named HKEY_CURRENT_USER.
std::string_view RegistryRootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// One leading backslash is dropped and an empty key gives the root name alone: (CurrentUser,
// "\Software\X") gives "HKEY_CURRENT_USER\Software\X".
std::string FullRegistryKeyName(RegistryRoot root, std::string_view key) {
    std::string name(RegistryRootName(root));
    if (!key.empty() && key.front() == '\\') {
        key.remove_prefix(1);
    }
    if (!key.empty()) {
        name += '\\';
        name += key;
    }
    return name;
}

// Bytes of characters longer than two bytes, stray continuation bytes and invalid leads are copied
// unchanged, so any input, valid UTF-8 or not, folds without error.
std::string FoldRegistryName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(name[i]);
        if (byte < 0x80) {
            folded += AsciiLower(static_cast<char>(byte));
            continue;
        }
        // Leads 0xC0 and 0xC1 could only start overlong encodings, so they, and a lead without its
        // continuation byte, are copied as they are. Example: 0xC3 0x80 gives c = (0x03 << 6) |
        // 0x00 = 0xC0, folded to 0xE0 and written back as 0xC3 0xA0.
        const bool twoByteLead = (byte & 0xE0) == 0xC0 && byte >= 0xC2;
        if (twoByteLead && i + 1 < name.size() && IsUtf8Continuation(name[i + 1])) {
            const char32_t c = FoldTwoByteCodePoint(
                (char32_t{byte & 0x1Fu} << 6) | (static_cast<std::uint8_t>(name[i + 1]) & 0x3Fu));
            folded += static_cast<char>(0xC0 | (c >> 6));
            folded += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
            continue;
        }
        folded += static_cast<char>(byte);
    }
    return folded;
}

// One leading and one trailing backslash are stripped, so "\Software\Run\" gives {"Software",
// "Run"} and an empty path gives no names, meaning the root. Any empty name left, as in "a\\b",
// throws RegistryKeyPathEmptyName with the whole path as given.
std::vector<std::string> SplitRegistryKeyPath(std::string_view key) {
    std::string_view rest = key;
    if (!rest.empty() && rest.front() == '\\') {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.back() == '\\') {
        rest.remove_suffix(1);
    }
    std::vector<std::string> names;
    if (rest.empty()) {
        return names;
    }
    for (;;) {
        const auto separator = rest.find('\\');
        const auto name = rest.substr(0, separator);
        if (name.empty()) {
            throw Error(ErrorKind::RegistryKeyPathEmptyName, {DisplayableUtf8(key)});
        }
        names.emplace_back(name);
        if (separator == std::string_view::npos) {
            return names;
        }
        rest.remove_prefix(separator + 1);
    }
}

}  // namespace lumora
