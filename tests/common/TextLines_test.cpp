#include "common/TextLines.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <type_traits>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

using test::ReadBytes;
using test::ScopedTempDir;
using test::WriteBytes;

TEST(TextFiles, WrittenInWindows1251WithCrLfAfterEveryLine) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "Lumora.ini";
    SaveTextLines(path, {"active=2", "delete file", "/картинки/море.bmp"});
    EXPECT_EQ(
        ReadBytes(path),
        "active=2\r\ndelete file\r\n/\xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8/\xEC\xEE\xF0\xE5.bmp\r\n");
    EXPECT_EQ(LoadTextLines(path), (TextLines{"active=2", "delete file", "/картинки/море.bmp"}));

    SaveTextLines(path, {});
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(LoadTextLines(path).empty());
}

// Also a text that Windows-1251 would start with the bytes of the mark ("п»ї" is EF BB BF there).
TEST(TextFiles, NamesOutsideWindows1251AreKeptAsUtf8WithByteOrderMark) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "LumoraPics.ini";
    for (const auto& [lines, bytes] :
         {std::pair{TextLines{"/фото/café|B", "/pics/中文.jpg|C"},
                    "\xEF\xBB\xBF/фото/café|B\r\n/pics/中文.jpg|C\r\n"},
          {TextLines{"п»ї/море.jpg|C"}, "\xEF\xBB\xBFп»ї/море.jpg|C\r\n"}}) {
        SaveTextLines(path, lines);
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(LoadTextLines(path), lines);
    }
}

TEST(TextFiles, HandMadeFilesWithOtherLineEndsReadTheSame) {
    ScopedTempDir dir;
    for (std::string_view text :
         {"active=3\ndelete file\n/p/a.bmp", "active=3\rdelete file\r/p/a.bmp\r"}) {
        WriteBytes(dir.Path() / "state", text);
        EXPECT_EQ(LoadTextLines(dir.Path() / "state"),
                  (TextLines{"active=3", "delete file", "/p/a.bmp"}));
    }
}

TEST(TextFiles, BadInputIsRefusedByNameAndNothingIsLost) {
    ScopedTempDir dir;
    const auto path = dir.Path() / "list.iml";
    SaveTextLines(path, {"old"});

    // A line holding a line end would come back as two lines.
    try {
        SaveTextLines(path, {"/a\nb.jpg|C"});
        FAIL() << "a line with a line end was written";
    } catch (const Error& error) {
        EXPECT_NE(UserText(error).find("list.iml"), std::string::npos) << UserText(error);
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");

    // Damaged UTF-8 behind the byte-order mark.
    WriteBytes(dir.Path() / "bad.ini", "\xEF\xBB\xBF/a/\xC3(.jpg|C\r\n");
    EXPECT_THROW(LoadTextLines(dir.Path() / "bad.ini"), Error);

    // Missing file and a folder that cannot be written.
    EXPECT_THROW(LoadTextLines(dir.Path() / "missing.ini"), Error);
    EXPECT_THROW(SaveTextLines(dir.Path() / "no-such-folder" / "x.ini", {"a"}), Error);

    // A file name that is not UTF-8 is shown byte by byte; the error stays the real one. Only
    // where names are bytes: a UTF-16 name cannot hold such bytes.
    if constexpr (std::is_same_v<std::filesystem::path::value_type, char>) {
        WriteBytes(dir.Path() /
                       "\xFF"
                       "bad.ini",
                   "\xEF\xBB\xBF\xC3(\r\n");
        const auto load = [&] {
            LoadTextLines(dir.Path() /
                          "\xFF"
                          "bad.ini");
        };
        test::ExpectError(load, ErrorKind::TextFileNotUtf8,
                          {(dir.Path() / "\\xFFbad.ini").string()});
        test::ExpectErrorNaming(load, "\\xFFbad.ini\" помечен как UTF-8");
    }
}

}  // namespace
}  // namespace lumora
