/*
 * Tests PictureList's editing calls, its refusal of rows past the end, the notices it sends its
 * observer, and the schedule sources it yields. Each test starts from ListOf, whose rows have
 * distinct paths and the letter "C", so a changed row shows in its path or letter. Refused calls
 * are checked to change nothing. The observer test also checks that a copy and a detached observer
 * hear nothing.
 */
#include "configurator/model/PictureList.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// Row i gets the path "/p/i.bmp" and letter "C", so ListOf(4) holds "/p/0.bmp" through "/p/3.bmp".
PictureList ListOf(int count) {
    PictureList list;
    for (int i = 0; i < count; ++i) {
        list.Append({"/p/" + std::to_string(i) + ".bmp", "C", "BMP", "0"});
    }
    return list;
}

// Reduces the list to its paths in row order, the form the removal cases compare against.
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
    // The indices may come unsorted or repeated: {3, 1, 1} removes rows 3 and 1 once each, leaving
    // rows 0 and 2.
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
    // The expected text is the index plus one, so row index 2 is named "3", and index 5 below is
    // named "6".
    test::ExpectErrorNaming([&] { list.RemoveAt(2); }, "3");
    // Row 0 is valid, yet nothing is removed because row 5 is refused first; the size check below
    // shows both rows remain.
    test::ExpectErrorNaming([&] { list.RemoveRows({0, 5}); }, "6");
    // Row 1 is valid but keeps "C", since row 2 is refused before any letter is set.
    test::ExpectErrorNaming([&] { list.SetLetter({1, 2}, "N"); }, "3");
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.At(1).letter, "C");
}

// Writes down what it is told, one line per notice.
class RecordingObserver : public PictureListObserver {
public:
    std::vector<std::string> told;

private:
    // With three rows, Append records "inserting 3+1": the new row's index and one row.
    void RowsInserting(std::size_t first, std::size_t count) override {
        told.push_back("inserting " + std::to_string(first) + "+" + std::to_string(count));
    }
    void RowsInserted() override { told.push_back("inserted"); }
    void RowRemoving(std::size_t row) override {
        told.push_back("removing " + std::to_string(row));
    }
    void RowRemoved() override { told.push_back("removed"); }
    void ListResetting() override { told.push_back("resetting"); }
    void ListReset() override { told.push_back("reset"); }
    void FieldChanged(std::size_t row, PictureField field) override {
        told.push_back("changed " + std::to_string(row) +
                       (field == PictureField::Letter ? " letter" : " size"));
    }
};

// Each change is told before and after it; what is refused, or changes nothing, is not told. A
// copy of the list is not watched.
TEST(PictureList, TellsItsObserverOfEveryChange) {
    struct Case {
        const char* name;
        std::function<void(PictureList&)> change;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases{
        {"Append",
         [](PictureList& l) {
             l.Append({"/n.bmp", "", "BMP", "0"});
         },
         {"inserting 3+1", "inserted"}},
        {"SetLetter",
         [](PictureList& l) {
             // The notices follow the order of the given rows, 2 then 0, not sorted order.
             l.SetLetter({2, 0}, "N");
         },
         {"changed 2 letter", "changed 0 letter"}},
        {"SetSizeText", [](PictureList& l) { l.SetSizeText(1, "8x8"); }, {"changed 1 size"}},
        {"RemoveAt", [](PictureList& l) { l.RemoveAt(1); }, {"removing 1", "removed"}},
        {"RemoveRows",
         [](PictureList& l) {
             // Removing several rows at once is told as a reset, not as one removal per row.
             l.RemoveRows({0, 2});
         },
         {"resetting", "reset"}},
        {"RemoveNoRows", [](PictureList& l) { l.RemoveRows({}); }, {}},
        {"Clear", [](PictureList& l) { l.Clear(); }, {"resetting", "reset"}},
        {"Replace", [](PictureList& l) { l.Replace({}); }, {"resetting", "reset"}},
        {"Assign", [](PictureList& l) { l = ListOf(1); }, {"resetting", "reset"}},
        {"Refused",
         [](PictureList& l) {
             EXPECT_ANY_THROW(l.RemoveRows({0, 9}));
         },
         {}},
        {"ChangedCopy",
         [](PictureList& l) {
             // The copy is cleared without any notice reaching the observer set on the original.
             PictureList copy = l;
             copy.Clear();
         },
         {}},
    };
    for (const Case& c : cases) {
        PictureList list = ListOf(3);
        RecordingObserver observer;
        list.SetObserver(&observer);
        c.change(list);
        EXPECT_EQ(observer.told, c.told) << c.name;
        // Once the observer is taken off, this Clear must add nothing, so the record still equals
        // the expected notices.
        list.SetObserver(nullptr);
        list.Clear();
        EXPECT_EQ(observer.told, c.told) << c.name << ", after the observer was taken off";
    }
}

TEST(PictureList, ScheduleSourcesArePathsAndLettersInListOrder) {
    PictureList list;
    list.Append({"/a.jpg", "B", "JPG", "10x10"});
    // An entry with an empty letter yields an empty letterText.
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
