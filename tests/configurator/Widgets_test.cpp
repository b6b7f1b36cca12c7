// The stand-ins for the component library's controls, on their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <filesystem>
#include <string>

#include "configurator/widgets/DirectoryListBox.h"
#include "configurator/widgets/DriveComboBox.h"
#include "configurator/widgets/FileListBox.h"
#include "configurator/widgets/ReportListView.h"
#include "configurator/widgets/SpeedButtonGroup.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Turns a path into the QString form that the widgets' setters take and their getters are compared
// against, through its std::string form.
QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Clicking a button puts it down and raises the one that was down; clicking the button that is
// already down raises it, so no button in the group need be down.
TEST(SpeedButtonGroup, AtMostOneDownAndAllMayBeUp) {
    QWidget window;
    SpeedButtonGroup group;
    // The buttons are declared after `window`, so they are destroyed first and leave its child
    // list before the window would delete its children.
    QPushButton a("a", &window), b("b", &window), c("c", &window);
    for (QPushButton* button : {&a, &b, &c}) {
        group.add(button);
    }
    EXPECT_EQ(group.down(), nullptr);
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_EQ(group.down(), &a);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(group.down(), &b);
    EXPECT_FALSE(a.isChecked());
    QTest::mouseClick(&b, Qt::LeftButton);  // the button that is down goes up
    EXPECT_EQ(group.down(), nullptr);
}

// Of the six files, only A.bmp, b.JPG, c.Bmp and C.jpg match the mask once case is ignored:
// notes.txt and d.jpeg do not.
TEST(FileListBox, MaskIgnoresCaseSortsByNameAndSelectsSeveral) {
    test::ScopedTempDir folder;
    for (const char* name : {"b.JPG", "A.bmp", "c.Bmp", "notes.txt", "d.jpeg", "C.jpg"}) {
        test::WriteBytes(folder.Path() / name, "x");
    }
    // A folder whose name fits the mask must not be counted among the files: the count stays 4.
    fs::create_directory(folder.Path() / "sub.bmp");
    FileListBox files;
    files.setMask("*.bmp;*.jpg");
    files.setDirectory(Q(folder.Path()));
    ASSERT_EQ(files.count(), 4);
    EXPECT_EQ(files.nameAt(0), "A.bmp");
    EXPECT_EQ(files.nameAt(1), "b.JPG");
    // Index 2 must be c.Bmp and not C.jpg, because "c.bmp" sorts before "c.jpg" when case is
    // ignored.
    EXPECT_TRUE(files.nameAt(2).compare("c.Bmp", Qt::CaseInsensitive) == 0);
    // While no row is current, fileName is empty.
    EXPECT_EQ(files.fileName(), "");
    files.setCurrentRow(1);
    // fileName gives the current row's full path, not only its name.
    EXPECT_EQ(files.fileName(), Q(folder.Path() / "b.JPG"));
    files.item(0)->setSelected(true);
    files.item(3)->setSelected(true);
    // Rows 0 and 3 join the current row 1 in the selection, and selectedIndices returns them in
    // ascending order.
    EXPECT_EQ(files.selectedIndices(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(files.selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Scrolled down in one folder, then another folder opened: its list starts at its top, and so
// does the first folder's when it is opened again.
TEST(FileListBox, ANewFolderStartsAtTheTop) {
    // Each folder gets 40 names (a100 to a139 and b100 to b139), far more than a 217-pixel-high
    // box shows, so it can scroll.
    test::ScopedTempDir one, two;
    for (int i = 0; i < 40; ++i) {
        test::WriteBytes(one.Path() / ("a" + std::to_string(100 + i) + ".bmp"), "x");
        test::WriteBytes(two.Path() / ("b" + std::to_string(100 + i) + ".bmp"), "x");
    }
    FileListBox files;
    files.setMask("*.bmp");
    files.resize(230, 217);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    // Each pass first opens and scrolls the other folder, then opens `next`. The second pass
    // reopens `one`, which was scrolled during the first pass.
    for (const fs::path& next : {two.Path(), one.Path()}) {
        files.setDirectory(Q(next == two.Path() ? one.Path() : two.Path()));
        files.setCurrentRow(30);
        files.scrollToBottom();
        QApplication::processEvents();
        // Without a real scroll here, the check for 0 below would prove nothing.
        ASSERT_GT(files.verticalScrollBar()->value(), 0);
        files.setDirectory(Q(next));
        QApplication::processEvents();
        EXPECT_EQ(files.verticalScrollBar()->value(), 0);
        // The top item must be the one drawn at the top, not only the scroll bar's value.
        EXPECT_EQ(files.indexAt(QPoint(5, 5)).row(), 0);
    }
}

// The rows are the ancestors from "/" down to the current folder, then its subfolders ordered
// without regard to case. Files such as file.bmp are not listed.
TEST(DirectoryListBox, ShowsAncestorsThenSubfoldersAndEntersOnDoubleClick) {
    test::ScopedTempDir root;
    fs::create_directories(root.Path() / "here" / "Beta");
    fs::create_directories(root.Path() / "here" / "alpha");
    test::WriteBytes(root.Path() / "here" / "file.bmp", "x");
    DirectoryListBox folders;
    fs::path announced;
    QObject::connect(&folders, &DirectoryListBox::folderChanged,
                     [&announced](const fs::path& path) { announced = path; });
    folders.setDirectory(Q(root.Path() / "here"));
    EXPECT_EQ(announced, root.Path() / "here");
    // At least "/", "here", "alpha" and "Beta".
    ASSERT_GE(folders.count(), 4);
    EXPECT_EQ(folders.item(0)->text().trimmed(), "/");
    const int current = folders.currentRow();
    EXPECT_EQ(folders.item(current)->text().trimmed(), "here");
    // The current folder is followed by exactly its two subfolders.
    ASSERT_EQ(folders.count(), current + 3);
    EXPECT_EQ(folders.item(current + 1)->text().trimmed(), "alpha");
    EXPECT_EQ(folders.item(current + 2)->text().trimmed(), "Beta");

    // The list must be shown so that visualItemRect gives a real place to click.
    folders.resize(300, 400);
    folders.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&folders));
    const QPoint at = folders.visualItemRect(folders.item(current + 2)).center();
    QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(folders.directory(), Q(root.Path() / "here" / "Beta"));
    // The signal carries the folder that was entered.
    EXPECT_EQ(announced, folders.folder());
    folders.setCurrentRow(0);
    // Return enters the current row, here the root.
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(folders.directory(), "/");
}

// A folder whose name is not UTF-8 (written on another system, or by a camera) is listed with its
// stray bytes as \xNN, can be entered, and the pictures in it are listed with their true paths.
TEST(DirectoryListBox, FoldersWhoseNamesAreNotUtf8AreListedAndEntered) {
    test::ScopedTempDir root;
    // The name's last byte is not valid UTF-8 on its own. The list shows it escaped, while the
    // real bytes are kept for paths.
    const fs::path odd = root.Path() / "caf\xE9";
    test::WriteBytes(odd / "sea.bmp", "x");
    // A dot-folder, which the list must leave out.
    fs::create_directories(root.Path() / ".hidden");
    DirectoryListBox folders;
    FileListBox files;
    files.setMask("*.bmp");
    // The file list follows each folder entered, so entering `odd` lists its picture.
    QObject::connect(&folders, &DirectoryListBox::folderChanged, &files, &FileListBox::setFolder);
    folders.setFolder(root.Path());
    const int current = folders.currentRow();
    ASSERT_EQ(folders.count(), current + 2);  // the hidden folder is left out
    EXPECT_EQ(folders.item(current + 1)->text().trimmed(), "caf\\xE9");

    folders.setCurrentRow(current + 1);
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(folders.folder(), odd);
    // directory() gives the escaped text, while folder() and pathAt keep the bytes on disk.
    EXPECT_EQ(folders.directory(), Q(root.Path()) + "/caf\\xE9");
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.pathAt(0), (odd / "sea.bmp").native());
    // and back up through the chain of ancestors
    folders.setCurrentRow(current);
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(folders.folder(), root.Path());
}

// The user's pictures folder as XDG's user-dirs.dirs names it, beside home, and chosen for a
// folder in it.
TEST(DriveComboBox, OffersHomeAndThePicturesFolder) {
    test::ScopedTempDir home;
    fs::create_directories(home.Path() / "config");
    fs::create_directories(home.Path() / "Картинки" / "Море");
    test::WriteBytes(home.Path() / "config" / "user-dirs.dirs",
                     "XDG_PICTURES_DIR=\"$HOME/Картинки\"\n");
    // HOME and XDG_CONFIG_HOME point at the temporary home before the combo box is built, so it
    // reads this user-dirs.dirs, with $HOME standing for that folder.
    test::ScopedEnvironment environment;
    environment.Set("HOME", home.Path().string());
    environment.Set("XDG_CONFIG_HOME", (home.Path() / "config").string());
    DriveComboBox drives;
    QStringList roots;
    for (int i = 0; i < drives.count(); ++i) {
        roots.append(drives.itemData(i).toString());
    }
    EXPECT_TRUE(roots.contains(Q(home.Path()))) << roots.join(", ").toStdString();
    EXPECT_TRUE(roots.contains(Q(home.Path() / "Картинки"))) << roots.join(", ").toStdString();
    // Море lies under both home and Картинки; the root picked is Картинки, the one nearer to the
    // folder.
    drives.setDriveOf(Q(home.Path() / "Картинки" / "Море"));
    EXPECT_EQ(drives.currentRoot(), Q(home.Path() / "Картинки"));
}

TEST(DriveComboBox, ListsTheRootAndHomeAndFindsTheDriveOfAFolder) {
    DriveComboBox drives;
    ASSERT_GE(drives.count(), 1);
    // The root of the file system is always the first entry.
    EXPECT_EQ(drives.itemData(0).toString(), "/");
    drives.setDriveOf("/usr/share");
    EXPECT_EQ(drives.currentRoot(), "/");
}

// A text too long for its cell is cut there: nothing of it may spill into the next column, which
// here is empty, nor may a selected row's highlight miss a cell.
TEST(ReportListView, LongTextStaysInItsCellAndSelectionFillsTheRow) {
    QStandardItemModel rows(0, 2);
    // The columns are 60 and 40 pixels wide, and 40 'W's are far wider than the first.
    ReportListView list(rows, {60, 40});
    list.resize(140, 80);
    QPalette palette = list.palette();
    // Distinct colours let single pixels tell background, text and highlight apart.
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::green);
    palette.setColor(QPalette::Highlight, Qt::blue);
    list.setPalette(palette);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The model owns the items.
    rows.appendRow({new QStandardItem(QString(40, QChar('W'))), new QStandardItem()});
    rows.appendRow({new QStandardItem("ok"), new QStandardItem()});
    list.selectRow(1);
    QApplication::processEvents();

    const QImage shown = list.viewport()->grab().toImage();
    // This runs from 2 pixels past the first column's edge to the row's end, across the empty
    // second column. Every pixel there must stay background black.
    const QRect spilled = list.rowRect(0).adjusted(62, 0, -2, -2);
    // An empty rectangle would let the loop below pass without checking anything.
    ASSERT_FALSE(spilled.isEmpty());
    for (int y = spilled.top(); y <= spilled.bottom(); ++y) {
        for (int x = spilled.left(); x <= spilled.right(); ++x) {
            ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::black)) << "at " << x << "," << y;
        }
    }
    const QRect selected = list.rowRect(1);
    // A point right of the row's middle, past the short "ok" text, must still be highlight blue.
    EXPECT_EQ(shown.pixelColor(selected.center().x() + 30, selected.center().y()),
              QColor(Qt::blue));
}

}  // namespace
}  // namespace lumora
