/*
 * Converts text between UTF-8, Windows-1251 and UTF-16LE, checks UTF-8, shows broken UTF-8 in a
 * printable form for error messages, and steps through UTF-8 by characters. Every UTF-8 reader
 * goes through DecodeUtf8, a strict one-character decoder that leaves its position untouched on
 * failure. Every UTF-8 writer goes through AppendUtf8. The kHighHalf table serves both
 * Windows-1251 directions: it is indexed by byte on the way to UTF-8 and searched by code point on
 * the way back. Text that is not UTF-8 makes a converter throw Error TextNotUtf8 carrying its
 * DisplayableUtf8 form; a character with no Windows-1251 byte, or malformed UTF-16, gives an empty
 * optional instead.
 */
#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>

#include "platform/Error.h"

namespace lumora {
namespace {

// Unicode code points of the bytes 0x80..0xFF in Windows-1251. The byte 0x98 has no character in
// the code page; it maps to U+0098 so that every byte sequence survives a round trip.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// Decodes one character at text[pos], advancing pos; nothing when the bytes there are not a
// well-formed UTF-8 sequence (overlong forms, surrogates and code points above U+10FFFF included).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the sequence length, and its remaining bits start the code
    // point; minimum is the smallest code point that needs this many bytes. Continuation bytes
    // (10xxxxxx) and leads 0xF8 and above fall to the else branch.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Callers keep pos below text.size(), so this subtraction cannot wrap; a sequence cut off by
    // the end of the text fails.
    if (text.size() - pos < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byteAt(pos + i);
        if (!IsUtf8Continuation(static_cast<char>(next))) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: for C3 A9, 0x03 becomes 0x03 << 6 | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms fail here: C0 80 decodes to 0, which is below the two-byte minimum 0x80.
    // Leads F5..F7 pass the length test above but end beyond U+10FFFF.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    // pos moves only on success, which lets DisplayableUtf8 fall back to a single byte at the same
    // position.
    pos += length;
    return codePoint;
}

// Writes the shortest UTF-8 form without range checks; callers pass only decoded code points or
// table entries. For U+00E9 it writes 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::optional<char> Windows1251ByteOf(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    // A linear search of the 128 entries; a match gives the byte 0x80 + index, so U+0098 goes back
    // to 0x98.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Paths are mostly ASCII; checking it here keeps a bulk add from decoding byte by byte.
        if (static_cast<std::uint8_t>(text[pos]) < 0x80) {
            ++pos;
        } else if (!DecodeUtf8(text, pos)) {
            return false;
        }
    }
    return true;
}

// Works character by character in order: the first one that is not UTF-8 throws, and the first one
// without a Windows-1251 byte ends the conversion with an empty result.
std::optional<std::string> Utf8ToWindows1251(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto codePoint = DecodeUtf8(utf8, pos);
        if (!codePoint) {
            throw Error(ErrorKind::TextNotUtf8, {DisplayableUtf8(utf8)});
        }
        const auto byte = Windows1251ByteOf(*codePoint);
        if (!byte) {
            return std::nullopt;
        }
        bytes += *byte;
    }
    return bytes;
}

// Keeps each well-formed character's bytes as they are. A byte where decoding fails becomes four
// characters, and decoding resumes at the next byte, so "a\xFFb" shows as a\xFFb with a literal
// backslash.
std::string DisplayableUtf8(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (DecodeUtf8(text, pos)) {
            shown.append(text.substr(start, pos - start));
        } else {
            const auto byte = static_cast<std::uint8_t>(text[pos++]);
            shown += "\\x";
            shown += kHexDigits[byte >> 4];
            shown += kHexDigits[byte & 0x0F];
        }
    }
    return shown;
}

std::string Windows1251ToUtf8(std::string_view bytes) {
    std::string utf8;
    // Every byte maps below U+10000, so one byte takes at most three UTF-8 bytes; twice the size
    // is only a first guess for the reservation.
    utf8.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        AppendUtf8(utf8, byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80]);
    }
    return utf8;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size() * 2);
    // Writes one 16-bit unit, low byte first; callers pass only values below 0x10000.
    const auto unit = [&](char32_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto codePoint = DecodeUtf8(utf8, pos);
        if (!codePoint) {
            throw Error(ErrorKind::TextNotUtf8, {DisplayableUtf8(utf8)});
        }
        if (*codePoint < 0x10000) {
            unit(*codePoint);
        } else {
            // Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            unit(0xD800 + ((*codePoint - 0x10000) >> 10));
            unit(0xDC00 + ((*codePoint - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

std::optional<std::string> Utf16LeToUtf8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[i]) |
                                     (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    };
    std::string utf8;
    utf8.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t codePoint = unitAt(i);
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            return std::nullopt;
        }
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // The low half needs bytes i + 2 and i + 3, so a high surrogate in the last unit has
            // no partner.
            if (i + 3 >= bytes.size()) {
                return std::nullopt;
            }
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) {
                return std::nullopt;
            }
            // Reverses the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. i moves
            // past the low unit here, and the loop then adds its own 2.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(utf8, codePoint);
    }
    return utf8;
}

// Steps back over continuation bytes, stopping at 0: in 61 C3 A9 with end 3 it passes index 2 and
// returns 1.
std::size_t Utf8CharacterStartBefore(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && IsUtf8Continuation(text[start])) {
        --start;
    }
    return start;
}

// Steps forward over continuation bytes up to the end of the text: from 1 in 61 C3 A9 it returns
// 3.
std::size_t Utf8CharacterEndAfter(std::string_view text, std::size_t start) {
    std::size_t end = start + 1;
    while (end < text.size() && IsUtf8Continuation(text[end])) {
        ++end;
    }
    return end;
}

}  // namespace lumora
