/*
 * Tests the picture list file, whose lines join path, letter and size text with "|"; the type is
 * rebuilt from the path's extension on load. Whole files are saved with CRLF line ends in
 * Windows-1251, or in UTF-8 with a leading byte order mark when that cannot hold every path.
 * Loading either returns every entry or throws. A failed save leaves the earlier file untouched.
 */
#include "configurator/model/ListFile.h"

#include <gtest/gtest.h>

#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// The path ends at the first "|", and the letter is the single character after it, even a "|" or a
// multi-byte one. The size text is whatever follows the last "|", so "/p/a.bmp|C" gives C as both
// letter and size.
TEST(ListFileLine, ParsesPathLetterAndSizeAsStored) {
    struct Case {
        const char* line;
        std::optional<PictureEntry> entry;
    };
    for (const Case& c : {
             Case{"/p/sea.jpg|B|800x600", PictureEntry{"/p/sea.jpg", "B", "JPG", "800x600"}},
             // One letter after a single "|": it is the size text too.
             Case{"/p/a.bmp|C", PictureEntry{"/p/a.bmp", "C", "BMP", "C"}},
             Case{"/p/a.bmp|", PictureEntry{"/p/a.bmp", "", "BMP", ""}},
             Case{"/p/a.bmp||7x7", PictureEntry{"/p/a.bmp", "|", "BMP", "7x7"}},
             Case{"/p/a.bmp|Бх|0", PictureEntry{"/p/a.bmp", "Б", "BMP", "0"}},
             Case{"C:\\Картинки\\море.jpg|S|10x10",
                  PictureEntry{"C:\\Картинки\\море.jpg", "S", "JPG", "10x10"}},
             Case{"no separator", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(ParseListFileLine(c.line), c.entry) << c.line;
    }
    // The type text is not written; only path, letter and size are.
    EXPECT_EQ(ListFileLine({"/p/a.bmp", "N", "BMP", "3x4"}), "/p/a.bmp|N|3x4");
}

class ListFileTest : public test::TempPrefixTest {
protected:
    fs::path File() const { return Work() / "list.iml"; }
};

TEST_F(ListFileTest, SavesWindows1251OrWholeUtf8WithCrLf) {
    struct Case {
        std::vector<PictureEntry> entries;
        std::string bytes;
    };
    for (const Case& c : {
             Case{{}, ""},
             Case{{{"/к/море.jpg", "B", "JPG", "8x6"}, {"/a.bmp", "N", "BMP", "0"}},
                  "/\xEA/\xEC\xEE\xF0\xE5.jpg|B|8x6\r\n/a.bmp|N|0\r\n"},
             Case{{{"/café.jpg", "S", "JPG", "0"}, {"/я.bmp", "C", "BMP", "1x1"}},
                  "\xEF\xBB\xBF/café.jpg|S|0\r\n/я.bmp|C|1x1\r\n"},
         }) {
        PictureList list;
        for (const PictureEntry& entry : c.entries) {
            list.Append(entry);
        }
        SaveListFile(File(), list);
        EXPECT_EQ(test::ReadBytes(File()), c.bytes);
        EXPECT_EQ(LoadListFile(File()), c.entries);
    }
    // Only the list file is left in the folder, so saving leaves no side files behind.
    EXPECT_EQ(test::FolderNames(Work()), std::vector<std::string>{"list.iml"});
    // An empty letter comes back as the "|" after it, which Enable and the applier treat alike.
    PictureList list;
    list.Append({"/a.bmp", "", "BMP", "0"});
    SaveListFile(File(), list);
    EXPECT_EQ(test::ReadBytes(File()), "/a.bmp||0\r\n");
    EXPECT_EQ(LoadListFile(File()), (std::vector<PictureEntry>{{"/a.bmp", "|", "BMP", "0"}}));
}

// A last line without CRLF is still read, and backslash paths keep their separators; the type
// comes from the upper-cased extension.
TEST_F(ListFileTest, ListsWrittenOnWindowsLoadAsStored) {
    test::WriteBytes(File(),
                     "C:\\\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE8\\\xEC\xEE\xF0\xE5.jpg|B|800x600\r\n"
                     "D:\\PICS\\SUN.BMP|N|0");
    EXPECT_EQ(LoadListFile(File()),
              (std::vector<PictureEntry>{{"C:\\Картинки\\море.jpg", "B", "JPG", "800x600"},
                                         {"D:\\PICS\\SUN.BMP", "N", "BMP", "0"}}));
}

// Nothing is handed back from a file that cannot be read whole; the error names the file and,
// for a line without "|", its number.
TEST_F(ListFileTest, BadFilesAreRefusedWholeNamingFileAndLine) {
    struct Case {
        const char* bytes;
        const char* named;
    };
    // A line without "|" and an empty line are each named by their number; an invalid byte after
    // the byte order mark is named by the encoding.
    for (const Case& c : {Case{"/a.bmp|B|1\r\n/b.bmp|B|1\r\nno separator\r\n", "строка 3"},
                          Case{"/a.bmp|B|1\r\n\r\n/c.bmp|B|1\r\n", "строка 2"},
                          Case{"\xEF\xBB\xBF/a.bmp|B|\xFF\r\n", "UTF-8"}}) {
        test::WriteBytes(File(), c.bytes);
        test::ExpectErrorNaming([&] { LoadListFile(File()); }, c.named);
        test::ExpectErrorNaming([&] { LoadListFile(File()); }, File().string());
    }
    // A file that does not exist is refused with its name in the error.
    test::ExpectErrorNaming([&] { LoadListFile(Work() / "none.iml"); }, "none.iml");
}

TEST_F(ListFileTest, FailedSaveNamesTheFileAndLeavesTheOldOne) {
    PictureList list;
    list.Append({"/a.bmp", "B", "BMP", "1x1"});
    // A folder that does not exist makes the save throw, with the file's name in the message.
    test::ExpectErrorNaming([&] { SaveListFile(Work() / "missing" / "x.iml", list); }, "x.iml");
    test::WriteBytes(File(), "/old.bmp|C|0\r\n");
    // A path with a line break cannot be saved as one line, so the save is refused and the old
    // content must remain byte for byte.
    list.Append({"/bad\nname.bmp", "B", "BMP", "1x1"});
    test::ExpectErrorNaming([&] { SaveListFile(File(), list); }, "list.iml");
    EXPECT_EQ(test::ReadBytes(File()), "/old.bmp|C|0\r\n");
}

}  // namespace
}  // namespace lumora
