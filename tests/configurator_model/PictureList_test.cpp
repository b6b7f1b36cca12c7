#include "configurator/model/PictureList.h"

#include <gtest/gtest.h>

#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

PictureList ListOf(int count) {
    PictureList list;
    for (int i = 0; i < count; ++i) {
        list.Append({"/p/" + std::to_string(i) + ".bmp", "C", "BMP", "0"});
    }
    return list;
}

std::vector<std::string> PathsOf(const PictureList& list) {
    std::vector<std::string> paths;
    for (const PictureEntry& entry : list.Entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

TEST(PictureList, RemovingKeepsTheOthersInOrder) {
    struct Case {
        std::vector<std::size_t> removed;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{{}, {"/p/0.bmp", "/p/1.bmp", "/p/2.bmp", "/p/3.bmp"}},
                          Case{{0, 2}, {"/p/1.bmp", "/p/3.bmp"}},
                          Case{{3, 1, 1}, {"/p/0.bmp", "/p/2.bmp"}}, Case{{0, 1, 2, 3}, {}}}) {
        PictureList list = ListOf(4);
        list.RemoveRows(c.removed);
        EXPECT_EQ(PathsOf(list), c.left);
    }
    PictureList list = ListOf(3);
    list.RemoveAt(1);
    EXPECT_EQ(PathsOf(list), (std::vector<std::string>{"/p/0.bmp", "/p/2.bmp"}));
}

TEST(PictureList, LettersAreSetOnTheGivenRowsOnly) {
    PictureList list = ListOf(8);
    list.SetLetter({0, 2, 5}, "S");
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(list.At(i).letter, (i == 0 || i == 2 || i == 5) ? "S" : "C") << i;
    }
}

// A row that is not there is refused before anything changes.
TEST(PictureList, RowsPastTheEndAreRefusedAndNothingChanges) {
    PictureList list = ListOf(2);
    test::ExpectErrorNaming([&] { list.RemoveAt(2); }, "3");
    test::ExpectErrorNaming([&] { list.RemoveRows({0, 5}); }, "6");
    test::ExpectErrorNaming([&] { list.SetLetter({1, 2}, "N"); }, "3");
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.At(1).letter, "C");
}

TEST(PictureList, ScheduleSourcesArePathsAndLettersInListOrder) {
    PictureList list;
    list.Append({"/a.jpg", "B", "JPG", "10x10"});
    list.Append({"/b.bmp", "", "BMP", "0"});
    const std::vector<ScheduleSource> sources = list.ScheduleSources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].path, "/a.jpg");
    EXPECT_EQ(sources[0].letterText, "B");
    EXPECT_EQ(sources[1].path, "/b.bmp");
    EXPECT_EQ(sources[1].letterText, "");
}

}  // namespace
}  // namespace lumora
