// Saving and loading list files through «Сохранить» and «Загрузить», with the file dialogs'
// questions answered by the test.
#include <gtest/gtest.h>

#include <QFileSystemModel>
#include <QListView>
#include <QTest>

#include "configurator/ListFileDialog.h"
#include "configurator/widgets/ReportListView.h"
#include "platform/Files.h"
#include "tests/configurator/LumosetTest.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Three pictures p0 .. p2 in the list ("B", their sizes); the dialogs answer with Chosen().
class ListFiles : public test::LumosetTest {
public:
    // The three pictures are 4x4, 5x4 and 6x4, and each double-click adds one entry at the end, so
    // every test starts from the rows in kStartRows, in that order. The questions are installed
    // only after the adds, so building the list never consults them.
    void SetUp() override {
        StartProgram();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "p" + std::to_string(i) + ".bmp";
            Picture(name, 4 + i, 4);
            DoubleClickFile(name);
        }
        // One lambda serves as both the save and the load question. It records the start directory
        // each dialog was offered in asked_, so tests can check where dialogs begin, and returns
        // whatever Choose last set.
        const auto answer = [this](QWidget*, const QString& startDirectory) {
            asked_.append(startDirectory);
            return chosen_;
        };
        Main().setListFileQuestions(answer, answer);
    }

    // The answer stays in chosen_ until the next Choose, so a Save followed by a Load in the same
    // test both get the same path.
    void Choose(const fs::path& file) { chosen_ = QString::fromStdString(file.string()); }
    void Save() { Click(Of<QToolButton>("saveButton")); }
    void Load() { Click(Of<QToolButton>("loadButton")); }
    // Every row as "caption|letter|type|size".
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        // Each call also checks the view's row count against the model's paths. A view and a model
        // that drift apart fail the test even when the visible rows look right.
        EXPECT_EQ(static_cast<std::size_t>(Rows()), Paths().size());
        for (int i = 0; i < Rows(); ++i) {
            shown.push_back(Row(i).join('|').toStdString());
        }
        return shown;
    }
    std::string Title() { return Main().windowTitle().toStdString(); }

    QString chosen_;
    QStringList asked_;
};

// The size column reads width x height, so p2, made 4 + 2 = 6 wide, shows "6x4"; the letter "B" is
// what the default options give a new entry.
const std::vector<std::string> kStartRows{"p0|B|BMP|4x4", "p1|B|BMP|5x4", "p2|B|BMP|6x4"};
// The title of a list never saved or loaded. Every failed save and load expects it to remain, as
// well as the list.
constexpr char kUntitled[] = LUMORA_APPLICATION_TITLE " :: Без названия.iml";

// One load attempt: the bytes written to list.iml before loading, then the rows, title and error
// text expected afterwards.
struct LoadCase {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no such file
    std::vector<std::string> rows;
    const char* title;
    const char* error;  // what the error names, or nothing
};
// Gives gtest the case name to print instead of dumping the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadingListFiles : public ListFiles, public ::testing::WithParamInterface<LoadCase> {};

// When bytes is empty no file is written, so the load meets a missing file. NoSuchFile expects no
// error box at all, only the list and title left as they were.
TEST_P(LoadingListFiles, ReplaceTheListOrLeaveItAsItWas) {
    const LoadCase& c = GetParam();
    const fs::path file = Work() / "list.iml";
    if (c.bytes) {
        test::WriteBytes(file, *c.bytes);
    }
    Choose(file);
    Load();
    EXPECT_EQ(Shown(), c.rows);
    EXPECT_EQ(Title(), c.title);
    // An expected error must be the only one, and it must name both what went wrong and the file
    // list.iml.
    if (c.error) {
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(c.error)) << errors_[0].toStdString();
        EXPECT_TRUE(errors_[0].contains("list.iml")) << errors_[0].toStdString();
    } else {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadingListFiles,
    ::testing::Values(
        LoadCase{"WrittenOnWindows",
                 "C:\\\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE8\\\xEC\xEE\xF0\xE5.jpg|B|800x600\r\n"
                 "D:\\PICS\\SUN.BMP|N|0\r\n",
                 {"море|B|JPG|800x600", "SUN|N|BMP|0"},
                 LUMORA_APPLICATION_TITLE " :: list.iml",
                 nullptr},
        LoadCase{"Utf8WithByteOrderMark",
                 "\xEF\xBB\xBF/p/café.jpg|S|5x5\r\n",
                 {"café|S|JPG|5x5"},
                 LUMORA_APPLICATION_TITLE " :: list.iml",
                 nullptr},
        LoadCase{"SingleSeparator",
                 "/p/a.bmp|C",
                 {"a|C|BMP|C"},
                 LUMORA_APPLICATION_TITLE " :: list.iml",
                 nullptr},
        LoadCase{"PicturesGoneSizeZeroKept",
                 "/gone/x.jpg|N|0\r\n/gone/y.bmp|B|10x10\r\n",
                 {"x|N|JPG|0", "y|B|BMP|10x10"},
                 LUMORA_APPLICATION_TITLE " :: list.iml",
                 nullptr},
        LoadCase{"EmptyFile", "", {}, LUMORA_APPLICATION_TITLE " :: list.iml", nullptr},
        LoadCase{"LineWithoutSeparator", "/a.bmp|B|1\r\n/b.bmp|B|1\r\nno separator\r\n", kStartRows,
                 kUntitled, "строка 3"},
        LoadCase{"EmptyLine", "/a.bmp|B|1\r\n\r\n", kStartRows, kUntitled, "строка 2"},
        LoadCase{"Unreadable", "\xEF\xBB\xBF/a.bmp|B|\xFF\r\n", kStartRows, kUntitled, "UTF-8"},
        LoadCase{"NoSuchFile", std::nullopt, kStartRows, kUntitled, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 1 is tiled first, so the saved list mixes letters. Save must change only the title. After
// Clear and Load the rows match again. asked_ holds exactly two directories: Start() for the save
// dialog, then Work(), where saved.iml was written, for the load dialog.
TEST_F(ListFiles, SavedListLoadsBackAsItWas) {
    ReportListView* list = Of<ReportListView>("pictureList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    Click(Of<QPushButton>("tileButton"));  // p1 becomes "N"
    const std::vector<std::string> saved = Shown();
    Choose(Work() / "saved.iml");
    Save();
    EXPECT_EQ(Title(), LUMORA_APPLICATION_TITLE " :: saved.iml");
    EXPECT_EQ(Shown(), saved);  // saving leaves the list alone
    Click(Of<QToolButton>("clearButton"));
    EXPECT_EQ(Title(), kUntitled);
    Load();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
    EXPECT_EQ(Shown(), saved);
    EXPECT_EQ(Title(), LUMORA_APPLICATION_TITLE " :: saved.iml");
    // The first dialog starts in the start directory, the next where the last list was saved.
    EXPECT_EQ(asked_, (QStringList{QString::fromStdString(Start().string()),
                                   QString::fromStdString(Work().string())}));
}

// Wherever a list was loaded from or saved to, the next dialog starts there; a cancelled or
// failed one leaves it.
TEST_F(ListFiles, DialogsStartWhereTheLastListWas) {
    // Trace: the save goes into summer, and its dialog was asked from Start(). The load from the
    // missing folder fails, so its dialog was asked from summer and moves nothing on. The last
    // load is therefore asked from summer again, giving three entries.
    fs::create_directories(Work() / "lists" / "summer");
    Choose(Work() / "lists" / "summer" / "sea.iml");
    Save();
    Choose(Work() / "lists" / "missing" / "gone.iml");
    Load();  // no such file: nothing changes
    Choose(Work() / "lists" / "summer" / "sea.iml");
    Load();
    const QString start = QString::fromStdString(Start().string());
    const QString summer = QString::fromStdString((Work() / "lists" / "summer").string());
    EXPECT_EQ(asked_, (QStringList{start, summer, summer}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
}

// With no rows the file gets zero bytes, and the title still takes the file's name.
TEST_F(ListFiles, SavingAnEmptyListWritesAnEmptyFile) {
    Click(Of<QToolButton>("clearButton"));
    Choose(Work() / "empty.iml");
    Save();
    EXPECT_EQ(test::ReadBytes(Work() / "empty.iml"), "");
    EXPECT_EQ(Title(), LUMORA_APPLICATION_TITLE " :: empty.iml");
}

// The folder "missing" does not exist, so the write fails. Exactly one error names x.iml, and the
// title and rows stay as at the start.
TEST_F(ListFiles, FailedSaveNamesTheFileAndKeepsTheTitle) {
    Choose(Work() / "missing" / "x.iml");
    Save();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("x.iml")) << errors_[0].toStdString();
    EXPECT_EQ(Title(), kUntitled);
    EXPECT_EQ(Shown(), kStartRows);
}

// Both questions answer with an empty path. No error is shown, rows and title are unchanged, and
// Work() holds only bin and start, so nothing was written anywhere.
TEST_F(ListFiles, CancelledDialogsChangeNothing) {
    Choose("");
    Save();
    Load();
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(Shown(), kStartRows);
    EXPECT_EQ(Title(), kUntitled);
    EXPECT_EQ(test::FolderNames(Work()), (std::vector<std::string>{"bin", "start"}));
}

// The dialogs themselves: filter, suffix, folder, overwrite question; list files in either letter
// case are offered.
TEST_F(ListFiles, DialogsOfferListFilesInEitherCase) {
    // Two files end in .iml, one in upper case, and notes.txt does not. Each dialog mode must
    // offer exactly the two list files.
    const fs::path folder = Work() / "lists";
    for (const char* name : {"list.iml", "OLD.IML", "notes.txt"}) {
        test::WriteBytes(folder / name, "");
    }
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const auto dialog =
            MakeListFileDialog(&Main(), mode, QString::fromStdString(folder.string()));
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Файлы списка (*.iml)"});
        EXPECT_EQ(dialog->defaultSuffix(), "iml");
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder.string());
        EXPECT_EQ(dialog->acceptMode(), mode);
        // The save dialog keeps Qt's overwrite question, so saving over an existing list asks
        // first.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->show();
        auto* view = dialog->findChild<QListView*>("listView");
        ASSERT_NE(view, nullptr);
        QStringList offered;
        // QFileSystemModel fills the view from the folder asynchronously, so the rows are polled
        // until they match. Sorting removes any dependence on order: "OLD.IML" sorts first because
        // 'O' comes before 'l' in the default case-sensitive comparison.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            offered.clear();
            const QModelIndex root = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(root); ++i) {
                offered.append(view->model()->index(i, 0, root).data().toString());
            }
            offered.sort();
            return offered == QStringList{"OLD.IML", "list.iml"};
        })) << offered.join(", ").toStdString();
        dialog->hide();
    }
}

}  // namespace
}  // namespace lumora
