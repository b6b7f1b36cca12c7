// Pictures, folders and list files dropped on the picture list from a file manager: real drops
// through the X server by the XDND protocol, on an X desktop under openbox
// (tests/configurator/CMakeLists.txt), answered by the program's own event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "configurator/widgets/ReportListView.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/configurator/TestDisplay.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/WindowManager.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class DragAndDrop : public test::LumosetTest {
protected:
    void SetUp() override {
        LUMORA_SKIP_WITHOUT_WANTED_DESKTOP();
        if (test::TestDisplayName().empty()) {
            GTEST_SKIP() << "drops through the X server need an X desktop";
        }
        StartProgram();
        Main().setAddingEventInterval(std::chrono::milliseconds(0));
    }

    // Drops the files in the middle of the picture list, as a file manager does, and waits for
    // the drop and the run it starts to end. False when the list refused the drop.
    bool Drop(const std::vector<fs::path>& files) {
        std::vector<std::string> uris;
        for (const fs::path& file : files) {
            uris.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string()))
                               .toString(QUrl::FullyEncoded)
                               .toStdString());
        }
        auto& list = *Of<ReportListView>("pictureList");
        const QPoint at = list.mapToGlobal(list.rect().center()) * list.devicePixelRatioF();
        const auto window = static_cast<std::uint32_t>(Main().windowHandle()->winId());
        std::future<bool> drop = std::async(std::launch::async, [=] {
            return test::DropFilesOnScreen(test::TestDisplayName(), window, at.x(), at.y(), uris);
        });
        const bool answered = QTest::qWaitFor(
            [&] { return drop.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            15000);
        EXPECT_TRUE(answered) << "the drop did not end";
        const bool accepted = answered && drop.get();
        WaitForBulkAdd();
        return accepted;
    }

    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (int i = 0; i < Rows(); ++i) {
            captions.push_back((Row(i)[0] + " " + Row(i)[1]).toStdString());
        }
        return captions;
    }
};

// Files as «Добавить выбранные» adds them (their fallback letter "C" counts only where the options
// decide none), in the order dropped; what the file list would not show is passed over.
TEST_F(DragAndDrop, DroppedPicturesAreAddedAndOtherFilesPassedOver) {
    const fs::path sea = Picture("sea.bmp", 4, 3);
    const fs::path dune = Picture("dune.bmp", 3, 3);
    test::WriteBytes(Pictures() / "notes.txt", "no picture");
    ASSERT_TRUE(Drop({sea, Pictures() / "notes.txt", dune}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"sea B", "dune B"}));
    EXPECT_EQ(Paths(), (std::vector<std::string>{sea.string(), dune.string()}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

// A folder adds its pictures in the file list's order, not those of its subfolders.
TEST_F(DragAndDrop, ADroppedFolderAddsItsOwnPictures) {
    const fs::path folder = Pictures() / "summer";
    fs::create_directories(folder / "deeper");
    test::WriteBytes(folder / "c.jpg.txt", "no picture");
    Picture("summer/b.bmp", 2, 2);
    Picture("summer/A.bmp", 2, 2);
    Picture("summer/deeper/d.bmp", 2, 2);
    ASSERT_TRUE(Drop({folder}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A B", "b B"}));
}

// A list file is loaded as «Загрузить» does: the list replaced, the title naming it.
TEST_F(DragAndDrop, ADroppedListFileIsLoaded) {
    const fs::path sea = Picture("sea.bmp", 4, 3);
    Picture("other.bmp", 4, 3);
    DoubleClickFile("other.bmp");
    const fs::path list = Work() / "summer.iml";
    test::WriteBytes(list, sea.string() + "|N|4x3\r\n");
    ASSERT_TRUE(Drop({list}));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"sea N"}));
    EXPECT_EQ(Main().windowTitle().toStdString(), LUMORA_APPLICATION_TITLE " :: summer.iml");
}

// The refusals of the adding commands hold: a picture whose path the list formats cannot hold is
// named in an error, and nothing of it is added.
TEST_F(DragAndDrop, ARefusedPictureIsNamedAndNotAdded) {
    const fs::path bar = Picture("a|b.bmp", 2, 2);
    Drop({bar});
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("a|b.bmp")) << errors_.front().toStdString();
}

}  // namespace
}  // namespace lumora
