#include "common/TextLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/LineEnds.h"
#include "common/TextLines.h"
#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

using test::ScopedTempDir;
using test::WriteBytes;

// Every line read by number is the line LoadTextLines reads, forwards and again from the start, and
// the line after the last is none.
void ExpectLinesAsLoaded(const std::filesystem::path& path, std::string_view what) {
    const TextLines loaded = LoadTextLines(path);
    TextLineReader reader(path);
    EXPECT_EQ(reader.LineCount(), loaded.size()) << what;
    for (std::size_t n = 1; n <= loaded.size(); ++n) {
        EXPECT_EQ(reader.Line(n), loaded[n - 1]) << what << " line " << n;
    }
    EXPECT_FALSE(reader.HasLine(loaded.size() + 1)) << what;
    EXPECT_EQ(reader.Line(loaded.size() + 1), std::nullopt) << what;
    for (const std::size_t n : {loaded.size(), loaded.size() / 2, std::size_t{1}}) {
        if (n >= 1 && n <= loaded.size()) {
            EXPECT_EQ(reader.Line(n), loaded[n - 1]) << what << " line " << n << " again";
        }
    }
    EXPECT_FALSE(reader.HasLine(0)) << what;
}

TEST(TextLineReader, ReadsEveryLineAsTheWholeFileReadsIt) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "LumoraPics.ini";
    // Windows-1251 «море», UTF-8 with its mark, every line end, empty lines, a last line without
    // its end, a CR LF split only by the reader's pieces, no lines at all.
    const std::string sea = "/\xEC\xEE\xF0\xE5.bmp|C";
    for (const std::string& text :
         {std::string(""), std::string("\r\n"), std::string("\n\r"), std::string("\r\r\n\n"),
          "a|B\r\n" + sea + "\r\n/p/c.jpg|A\r\n", "a|B\n" + sea + "\n/p/c.jpg|A",
          "a|B\r" + sea + "\r/p/c.jpg|A\r", "a|B\r\n" + sea + "\n\r/p/c.jpg|A\r\n\r\n",
          std::string("\xEF\xBB\xBF/фото/café|B\r\n/pics/中文.jpg|C"), std::string("\xEF\xBB\xBF"),
          std::string("\xEF\xBB\xBF\n\n"), std::string("line without a bar")}) {
        WriteBytes(path, text);
        ExpectLinesAsLoaded(path, text);
    }
}

// Long files are counted in pieces: ends on either side of every piece boundary, CR LF across one.
TEST(TextLineReader, FindsLinesAcrossThePiecesItCounts) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "LumoraPics.ini";
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
        for (const std::size_t width : {1, 14, 15, 31, 32, 33, 4093, 4094, 70000}) {
            std::string text;
            for (std::size_t n = 0; text.size() < 140000; ++n) {
                text += std::string(width + n % 3, static_cast<char>('a' + n % 26));
                text += n % 7 == 3 ? std::string("\r\n") : std::string(end);
            }
            WriteBytes(path, text);
            ExpectLinesAsLoaded(path, std::to_string(width) + " wide");
        }
    }
}

TEST(TextLineReader, DamagedUtf8IsRefusedByNameOnlyInTheLineRead) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "LumoraPics.ini";
    WriteBytes(path, "\xEF\xBB\xBF/a.jpg|C\r\n/\xC3.jpg|C\r\n");
    TextLineReader reader(path);
    EXPECT_EQ(reader.Line(1), "/a.jpg|C");
    test::ExpectErrorNamingFile([&] { reader.Line(2); }, path);
}

TEST(TextLineReader, CountsEndsAsTheLinesAreSplit) {
    std::string crLfs;
    for (int i = 0; i < 40; ++i) {
        crLfs += "\r\n";
    }
    for (const std::string& text :
         {std::string(""), std::string("\r\n\r\n"), std::string("\n\r\n\r"),
          std::string("x\ry\nz\r\n"), crLfs + "\n"}) {
        for (std::size_t from = 0; from < text.size(); ++from) {
            std::size_t expected = 0;
            for (std::size_t i = from; i < text.size(); ++i) {
                const bool afterCr = i > 0 && text[i - 1] == '\r';
                expected += text[i] == '\r' || (text[i] == '\n' && !afterCr);
            }
            EXPECT_EQ(CountLineEnds(text.data() + from, text.size() - from,
                                    from > 0 && text[from - 1] == '\r'),
                      expected)
                << from;
        }
    }
}

}  // namespace
}  // namespace lumora
