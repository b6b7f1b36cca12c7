// A tool, not a test: renders the main window, the options dialog and the progress dialog, in
// Russian and in English, into PNG files in build/screenshots (main-window-ru.png,
// main-window-en.png, ...), to be looked at, and prints how long start-up takes to a shown window.
// Run build/tests/lumoset_screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTranslator>
#include <filesystem>
#include <iostream>

#include "configurator/ProgressDialog.h"
#include "configurator/WindowLanguage.h"
#include "configurator/widgets/ReportListView.h"
#include "tests/configurator/LumosetTest.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using test::LumosetTest;

class Screenshots : public LumosetTest, public ::testing::WithParamInterface<InterfaceLanguage> {
public:
    Screenshots() {
        UseWindowLanguage(*qobject_cast<QApplication*>(QCoreApplication::instance()), translator_,
                          GetParam());
    }
    ~Screenshots() override { SetProcessInterfaceLanguage(std::nullopt); }

    // The file of one window's screenshot in this language: main-window-en.png.
    QString File(const char* window) const {
        const char* suffix = GetParam() == InterfaceLanguage::English ? "-en.png" : "-ru.png";
        return QString::fromStdString((fs::path(LUMORA_SCREENSHOT_DIR) / window).string()) + suffix;
    }

private:
    QTranslator translator_;
};

TEST_P(Screenshots, MainWindowAndDialogs) {
    for (const char* name : {"Берег.bmp", "закат.jpg", "Forest.bmp", "Горы.bmp", "sea.jpg"}) {
        const fs::path path = Pictures() / name;
        if (path.extension() == ".jpg") {
            test::WriteTestJpeg(path, test::PatternBitmap(1600, 1200));
        } else {
            Picture(name, 800, 600);
        }
    }
    QElapsedTimer startUp;
    startUp.start();
    StartProgram();
    std::cout << "start-up to a shown main window: " << startUp.elapsed() << " ms\n";

    for (const char* name : {"Берег.bmp", "закат.jpg", "Forest.bmp"}) {
        DoubleClickFile(name);
    }
    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("byResolution"));
    Opt<QComboBox>("resolutionBox")->setCurrentIndex(3);
    Click(Opt<QToolButton>("acceptButton"));
    DoubleClickFile("Горы.bmp");
    Of<ReportListView>("pictureList")->selectRow(1);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();

    const fs::path folder = LUMORA_SCREENSHOT_DIR;
    fs::create_directories(folder);
    const QPixmap main = Main().grab();
    EXPECT_EQ(main.size(), QSize(702, 480));
    EXPECT_TRUE(main.save(File("main-window")));

    Click(Of<QToolButton>("optionsButton"));
    Click(Opt<QRadioButton>("bestFit"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Options()));
    EXPECT_TRUE(Options().grab().save(File("options-dialog")));

    // The progress dialog half-way through a run of three files.
    Progress().startRun(3);
    Progress().advance();
    Progress().showProgress();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Progress()));
    EXPECT_TRUE(Progress().grab().save(File("progress-dialog")));
    Progress().endRun();
    std::cout << "screenshots written to " << folder << "\n";
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, Screenshots,
                         ::testing::Values(InterfaceLanguage::Russian, InterfaceLanguage::English),
                         [](const auto& info) {
                             return info.param == InterfaceLanguage::English ? "English"
                                                                             : "Russian";
                         });

}  // namespace
}  // namespace lumora
