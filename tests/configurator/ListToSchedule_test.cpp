// From a folder to the rotation: a bulk add, letters changed, the list saved, cleared and loaded
// again, then Enable. The schedule must hold exactly the loaded entries.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "common/TextLines.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"
#include "rotation/Settings.h"
#include "tests/configurator/LumosetTest.h"

namespace lumora {
namespace {

using test::LumosetTest;

TEST_F(LumosetTest, BulkAddedEditedSavedAndLoadedListIsWhatEnableSchedules) {
    const std::vector<std::string> names{"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
    for (const std::string& name : names) {
        Picture(name, 16, 12);
    }
    StartProgram();  // "Лучший вид" at 1024 x 768: every new entry gets "B"
    const QString listFile = QString::fromStdString((Work() / "rotation.iml").string());
    const auto answer = [&listFile](QWidget*, const QString&) { return listFile; };
    Main().setListFileQuestions(answer, answer);

    auto* files = Of<FileListBox>("fileList");
    files->refresh();
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Insert, Qt::ControlModifier);  // "Добавить все"
    WaitForBulkAdd();
    ASSERT_EQ(Rows(), 5);

    // Rows 1 and 3 tiled, row 4 stretched.
    auto* list = Of<ReportListView>("pictureList");
    const auto clickRow = [list](int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->rowRect(row).center());
    };
    clickRow(1, Qt::NoModifier);
    clickRow(3, Qt::ControlModifier);
    Click(Of<QPushButton>("tileButton"));
    clickRow(4, Qt::NoModifier);
    Click(Of<QPushButton>("stretchButton"));

    Click(Of<QToolButton>("saveButton"));
    Click(Of<QToolButton>("clearButton"));
    ASSERT_EQ(Rows(), 0);
    Click(Of<QToolButton>("loadButton"));
    Click(Of<QToolButton>("enableButton"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();

    TextLines schedule = LoadTextLines(ScheduleFilePath(Model().WindowsDirectory()));
    std::sort(schedule.begin(), schedule.end());
    const std::string folder = Pictures().string() + "/";
    EXPECT_EQ(schedule, (TextLines{folder + "a.bmp|B", folder + "b.bmp|N", folder + "c.bmp|B",
                                   folder + "d.bmp|N", folder + "e.bmp|S"}));
    EXPECT_EQ(Main().windowTitle(), LUMORA_APPLICATION_TITLE " :: rotation.iml");
    Click(Of<QToolButton>("disableButton"));
}

}  // namespace
}  // namespace lumora
