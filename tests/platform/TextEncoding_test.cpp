/*
 * Checks the conversions between Windows-1251 bytes and UTF-8. Each byte value must survive a
 * round trip, and known characters must map both ways. Characters outside the code page give
 * std::nullopt, while malformed UTF-8 is rejected by IsValidUtf8 and makes Utf8ToWindows1251 throw
 * Error. DisplayableUtf8 escapes bad bytes so that error text stays valid UTF-8. The
 * character-stepping helpers move by whole characters and never fail on stray bytes.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/UserMessages.h"
#include "platform/Error.h"

namespace lumora {
namespace {

// The 256 bytes are built in order, so the expected result of the round trip is the input itself;
// the unused byte is included too.
TEST(TextEncoding, EveryWindows1251ByteSurvivesARoundTrip) {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) {
        allBytes += static_cast<char>(byte);
    }
    const auto utf8 = Windows1251ToUtf8(allBytes);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToWindows1251(utf8), allBytes);
}

// Each pair is checked in both directions, so the table must stay one-to-one; the first case shows
// that ASCII passes through unchanged.
TEST(TextEncoding, KnownCharacters) {
    const struct {
        std::string windows1251, utf8;
    } cases[] = {
        {"C:\\PICS\\SEA.JPG|B", "C:\\PICS\\SEA.JPG|B"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"\xC0\xDF\xE0\xFF", "АЯая"},
        {"\xA8\xB8", "Ёё"},
        {"\x88\xB9\x96\xAB\xBB", "€№–«»"},
        {"\xA5\xB4\xAA\xBA\xAF\xBF\xB2\xB3\xA1\xA2", "ҐґЄєЇїІіЎў"},
        {"\x80\x81\x8A\x8C\x8D\x8E\x8F", "ЂЃЉЊЌЋЏ"},
        {"\x98", "\xC2\x98"},  // the unused byte keeps its value as U+0098
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Windows1251ToUtf8(c.windows1251), c.utf8);
        EXPECT_EQ(Utf8ToWindows1251(c.utf8), c.windows1251) << c.utf8;
    }
}

// These strings are valid UTF-8 but cannot be represented, so the result is std::nullopt rather
// than a thrown Error; the last case shows that a valid ASCII prefix does not rescue the string.
TEST(TextEncoding, CharactersOutsideWindows1251GiveNothing) {
    for (const std::string text : {"café", "Müller", "中文", "😀", "a\xC2\x80"}) {
        EXPECT_EQ(Utf8ToWindows1251(text), std::nullopt) << text;
    }
}

// The valid strings sit at the edges of each sequence length and just below the surrogate range,
// facing the invalid ones that cross those same edges.
TEST(TextEncoding, StrictUtf8) {
    const std::string valid[] = {"",
                                 "ascii",
                                 "\xDF\xBF",
                                 "\xE0\xA0\x80",
                                 "\xEF\xBF\xBF",
                                 "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF",
                                 "\xED\x9F\xBF"};
    for (const auto& text : valid) {
        EXPECT_TRUE(IsValidUtf8(text)) << DisplayableUtf8(text);
    }
    const std::string invalid[] = {
        "\x80",              // continuation byte without a lead
        "\xD0",              // cut short
        "\xE2\x82",          // cut short
        "\xC0\xAF",          // overlong "/"
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong
        "\xF0\x80\x80\xAF",  // overlong
        "\xED\xA0\x80",      // surrogate
        "\xED\xBF\xBF",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF8\x88\x80\x80\x80",
        "\xFF",
        "ok\xD0x",  // lead followed by a non-continuation
    };
    // Every invalid string must throw from Utf8ToWindows1251, not give std::nullopt, so malformed
    // input is never mistaken for an unrepresentable character.
    for (const auto& text : invalid) {
        EXPECT_FALSE(IsValidUtf8(text)) << DisplayableUtf8(text);
        EXPECT_THROW(Utf8ToWindows1251(text), Error) << DisplayableUtf8(text);
    }
}

TEST(TextEncoding, ErrorTextShowsBadBytesReadably) {
    // A valid sequence is kept as it is, and only the lone bad byte becomes an uppercase \x
    // escape.
    EXPECT_EQ(DisplayableUtf8("a\xFF\xD0\xB1"), "a\\xFFб");
    try {
        Utf8ToWindows1251("name\xC0\xAF.jpg");
        FAIL() << "no error";
    } catch (const Error& error) {
        // The message names the file with its bad bytes escaped, and the whole message must itself
        // be valid UTF-8.
        EXPECT_NE(UserText(error).find("name\\xC0\\xAF.jpg"), std::string::npos);
        EXPECT_TRUE(IsValidUtf8(UserText(error)));
    }
}

TEST(TextEncoding, StepsByCharacters) {
    // Byte offsets: the first character is at 0, the second at 1–2, the third at 3–5 and the
    // fourth at 6–9, so size() is 10 and each step lands on one of these starts.
    const std::string_view text = "aЖ€😀";  // one, two, three and four bytes
    EXPECT_EQ(Utf8CharacterStartBefore(text, text.size()), 6u);
    EXPECT_EQ(Utf8CharacterStartBefore(text, 6), 3u);
    EXPECT_EQ(Utf8CharacterStartBefore(text, 3), 1u);
    EXPECT_EQ(Utf8CharacterStartBefore(text, 1), 0u);
    EXPECT_EQ(Utf8CharacterEndAfter(text, 0), 1u);
    EXPECT_EQ(Utf8CharacterEndAfter(text, 1), 3u);
    EXPECT_EQ(Utf8CharacterEndAfter(text, 6), text.size());
    // Stray continuation bytes stick to what is before them; nothing fails.
    EXPECT_EQ(Utf8CharacterStartBefore("\x80\x80", 2), 0u);
    // A lead byte with nothing after it counts as a single-byte character, so the end is 1.
    EXPECT_EQ(Utf8CharacterEndAfter("\xC3", 0), 1u);
}

}  // namespace
}  // namespace lumora
