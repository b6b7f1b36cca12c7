// The desktops that keep their wallpaper in settings, through their real services on a private
// session bus: GSettings with dconf (GNOME, Cinnamon and MATE schemas) and xfconfd (XFCE). Every
// test of this file shares one bus, as the process keeps its first bus connection.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/desktop/DesktopBridge.h"
#include "platform/desktop/XfconfBackground.h"
#include "rotation/DesktopWallpaper.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/RotationStep.h"
#include "rotation/Settings.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/ErrorExpectations.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TwoMonitors.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class DesktopSettingsTest : public test::TempPrefixTest {
protected:
    static void SetUpTestSuite() { session_ = std::make_unique<test::PrivateDesktopSession>(); }
    static void TearDownTestSuite() { session_.reset(); }

    void SetUp() override {
        desktop_.Set("LUMORA_DESKTOP", std::nullopt);
        // dconf and xfconfd keep their files where the bus's services were started.
        desktop_.Set("XDG_CONFIG_HOME", session_->ConfigHome().string());
        if (!session_->HasBus()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
    }

    // Writes a picture and the desktop values that name it.
    fs::path PictureWithValues(const char* tile, const char* style) {
        const fs::path picture = Work() / "sea and sky.bmp";
        WriteBmp(picture, RasterBitmap(4, 3));
        test::WriteDesktopValuesOfTest(picture, tile, style);
        return picture;
    }

    // A command's output without the trailing line end; an empty text when it failed.
    static std::string Output(const std::vector<std::string>& command) {
        const ProcessOutcome outcome = RunChildProcess(command);
        EXPECT_TRUE(outcome.Succeeded()) << command.front() << ": " << outcome.errors;
        std::string text = outcome.output;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        return text;
    }

    // xfconf-query on the desktop's channel; its output as Output gives it.
    static std::string Xfconf(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"xfconf-query", "-c", "xfce4-desktop"});
        return Output(arguments);
    }

    static std::string Uri(const fs::path& path) { return "'file://" + path.string() + "'"; }

    // The one picture the bridge handed the desktop, under <prefix>/desktop.
    fs::path HandedPicture() const {
        const auto names = test::FolderNames(Prefix() / "desktop");
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? fs::path() : Prefix() / "desktop" / names.front();
    }

    test::ScopedEnvironment desktop_;

    // A stand-in for plasmashell owns its name, records the scripts it is sent into `scripts` and
    // answers `reply` as what they printed (DesktopPlasma_test runs the real one). Empty when no
    // JavaScript engine (duktape or node) is installed to run the scripts.
    std::string StartPlasmaStandIn(const fs::path& scripts,
                                   const std::string& reply = "desktops on screens\t1\n") {
        const std::string engine = test::ProgramAvailable("duk")    ? "duk"
                                   : test::ProgramAvailable("node") ? "node"
                                                                    : "";
        auto started = test::StartAndAwaitFirstLine(
            {(fs::path(LUMORA_BIN_DIR) / ".." / "tests" / "dbus_stand_in").string(), "plasmashell",
             scripts.string(), reply});
        EXPECT_TRUE(started) << "the plasmashell stand-in did not start";
        if (started) {
            plasma_.emplace(std::move(*started));
        }
        return engine;
    }
    // Runs the recorded scripts against mock desktops, one for each of `screens` (a JavaScript
    // array: each desktop's screen number, -1 for none), on screens of the given geometries (in
    // layout units); "plugin fill-mode image" for each desktop, one per line.
    std::string RunPlasmaScripts(const std::string& engine, const fs::path& scripts,
                                 const std::string& screens, const std::string& geometries) {
        const fs::path program = Work() / "evaluate.js";
        test::WriteBytes(
            program,
            "var out = typeof print === 'function' ? print : console.log;\n"
            "print = function (text) {};\n"
            "var geometries = " +
                geometries +
                ";\n"
                "function screenGeometry(screen) { return geometries[screen]; }\n"
                "var made = [];\n"
                "function desktops() {\n"
                "  var screens = " +
                screens +
                ";\n"
                "  for (var i = 0; i < screens.length; i++) {\n"
                "    made.push({id: i + 1, screen: screens[i], config: {},\n"
                "      writeConfig: function (key, value) {\n"
                "        this.config[this.currentConfigGroup.join('/') + '/' + key] = "
                "String(value);\n"
                "      },\n"
                "      readConfig: function (key) {\n"
                "        return this.config[this.currentConfigGroup.join('/') + '/' + key];\n"
                "      }});\n"
                "  }\n"
                "  return made;\n"
                "}\n" +
                ReadWholeFile(scripts) +
                "\nfor (var i = 0; i < made.length; i++) {\n"
                "  var g = 'Wallpaper/org.kde.image/General/';\n"
                "  out(made[i].wallpaperPlugin + ' ' + made[i].config[g + 'FillMode'] + ' ' +\n"
                "      made[i].config[g + 'Image']);\n"
                "}\n");
        return Output({engine, program.string()});
    }

    void StopPlasmaStandIn() { plasma_.reset(); }

private:
    std::optional<test::BackgroundProcess> plasma_;
    static std::unique_ptr<test::PrivateDesktopSession> session_;
};

std::unique_ptr<test::PrivateDesktopSession> DesktopSettingsTest::session_;

bool SchemaInstalled(const std::string& schema) {
    const ProcessOutcome outcome = RunChildProcess({"gsettings", "list-schemas"});
    return outcome.Succeeded() &&
           ("\n" + outcome.output).find("\n" + schema + "\n") != std::string::npos;
}

TEST_F(DesktopSettingsTest, GnomeKeysAreSetAndReadBackThroughDconf) {
    if (!SchemaInstalled("org.gnome.desktop.background")) {
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const std::string schema = "org.gnome.desktop.background";
    struct Case {
        const char* tile;
        const char* style;
        const char* options;
    };
    fs::path earlier;
    for (const Case& c : std::vector<Case>{
             {"0", "0", "'centered'"}, {"1", "0", "'wallpaper'"}, {"0", "2", "'stretched'"}}) {
        const fs::path picture = PictureWithValues(c.tile, c.style);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        const fs::path handed = HandedPicture();
        // Each apply hands the desktop a new name with the picture's content.
        EXPECT_NE(handed, earlier);
        EXPECT_EQ(ReadWholeFile(handed), ReadWholeFile(picture));
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri"}), Uri(handed));
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri-dark"}), Uri(handed));
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-options"}), c.options);
        earlier = handed;
    }
    EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_CONFIG_HOME")) / "dconf" / "user"));
}

// The lock screen is the user's until they ask for the rotation's picture there: then it gets a
// snapshot of its own, in the desktop's placement, beside the desktop's.
TEST_F(DesktopSettingsTest, GnomeLockScreenTakesThePictureOnlyWhenAskedTo) {
    if (!SchemaInstalled("org.gnome.desktop.screensaver")) {
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "GNOME");
    const std::string schema = "org.gnome.desktop.screensaver";
    Output({"gsettings", "set", schema, "picture-uri", "file:///home/me/own.png"});
    Output({"gsettings", "set", schema, "picture-options", "zoom"});
    const fs::path picture = PictureWithValues("1", "0");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri"}), "'file:///home/me/own.png'");
    EXPECT_EQ(Output({"gsettings", "get", schema, "picture-options"}), "'zoom'");

    WriteLockScreen(*OpenRegistry(), true);
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const auto names = test::FolderNames(Prefix() / "desktop");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].starts_with("lockscreen-") && names[1].starts_with("wallpaper-"));
    const fs::path locked = Prefix() / "desktop" / names[0];
    EXPECT_EQ(ReadWholeFile(locked), ReadWholeFile(picture));
    EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri"}), Uri(locked));
    EXPECT_EQ(Output({"gsettings", "get", schema, "picture-options"}), "'wallpaper'");
    EXPECT_EQ(Output({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}),
              Uri(Prefix() / "desktop" / names[1]));
}

TEST_F(DesktopSettingsTest, CinnamonAndMateKeysAreSetAndReadBack) {
    int tested = 0;
    if (SchemaInstalled("org.cinnamon.desktop.background")) {
        desktop_.Set("XDG_CURRENT_DESKTOP", "X-Cinnamon");
        PictureWithValues("1", "0");
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        EXPECT_EQ(Output({"gsettings", "get", "org.cinnamon.desktop.background", "picture-uri"}),
                  Uri(HandedPicture()));
        EXPECT_EQ(
            Output({"gsettings", "get", "org.cinnamon.desktop.background", "picture-options"}),
            "'wallpaper'");
        ++tested;
    }
    if (SchemaInstalled("org.mate.background")) {
        desktop_.Set("XDG_CURRENT_DESKTOP", "MATE");
        PictureWithValues("0", "2");
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        // MATE takes a plain path, not a URI.
        EXPECT_EQ(Output({"gsettings", "get", "org.mate.background", "picture-filename"}),
                  "'" + HandedPicture().string() + "'");
        EXPECT_EQ(Output({"gsettings", "get", "org.mate.background", "picture-options"}),
                  "'stretched'");
        ++tested;
    }
    if (tested == 0) {
        GTEST_SKIP() << "cinnamon-desktop-data and mate-desktop-common are not installed";
    }
}

TEST_F(DesktopSettingsTest, XfceGetsEveryBackdropThroughXfconfd) {
    if (!test::ProgramAvailable("xfconf-query")) {
        GTEST_SKIP() << "xfconf is not installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "XFCE");
    // Two monitors and two workspaces as xfdesktop leaves them, with a property that is no image.
    const std::vector<std::string> backdrops = {"/backdrop/screen0/monitorVirtual-1/workspace0/",
                                                "/backdrop/screen0/monitorVirtual-1/workspace1/",
                                                "/backdrop/screen0/monitorHDMI-1/workspace0/"};
    for (const auto& folder : backdrops) {
        Xfconf({"-p", folder + "color-style", "-n", "-t", "int", "-s", "0"});
    }
    PictureWithValues("0", "2");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const fs::path handed = HandedPicture();
    for (const auto& folder : backdrops) {
        EXPECT_EQ(Xfconf({"-p", folder + "last-image"}), handed.string()) << folder;
        EXPECT_EQ(Xfconf({"-p", folder + "image-style"}), "3") << folder;
    }
}

// The script sets every desktop, run by a JavaScript engine against two mock desktops.
TEST_F(DesktopSettingsTest, KdePlasmaGetsAScriptThatSetsEveryDesktop) {
    const fs::path scripts = Work() / "scripts.js";
    const std::string engine = StartPlasmaStandIn(scripts);
    if (engine.empty()) {
        GTEST_SKIP() << "no JavaScript engine (duktape or node) is installed";
    }
    desktop_.Set("XDG_CURRENT_DESKTOP", "KDE");
    struct Case {
        const char* tile;
        const char* style;
        const char* fillMode;
    };
    for (const Case& c : std::vector<Case>{{"0", "0", "6"}, {"1", "0", "3"}, {"0", "2", "0"}}) {
        std::filesystem::remove(scripts);
        PictureWithValues(c.tile, c.style);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
        const std::string line =
            std::string("org.kde.image ") + c.fillMode + " file://" + HandedPicture().string();
        EXPECT_EQ(RunPlasmaScripts(engine, scripts, "[undefined, undefined]", "[]"),
                  line + "\n" + line);
    }
}

// With two monitors the GNOME family shows one picture over both ("spanned"): the layout's
// bounding box, each monitor's rectangle with the picture placed for it, black elsewhere.
TEST_F(DesktopSettingsTest, GnomeSpansOnePictureComposedForEachMonitor) {
    if (!SchemaInstalled("org.gnome.desktop.background")) {
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    }
    auto display = test::StartTwoMonitorDisplay();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "GNOME");
    const std::string schema = "org.gnome.desktop.background";
    fs::path earlier;
    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        test::WriteTwoMonitorCase(c, folder);
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry())) << c.letter;
        // A new name at each apply, and only the one shown is kept.
        const fs::path handed = HandedPicture();
        EXPECT_NE(handed, earlier);
        earlier = handed;
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri"}), Uri(handed));
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-uri-dark"}), Uri(handed));
        EXPECT_EQ(Output({"gsettings", "get", schema, "picture-options"}), "'spanned'");
        const RasterBitmap spanned = ReadBmp(handed);
        ASSERT_EQ(spanned.Width(), test::kTwoMonitorsWidth) << c.letter;
        ASSERT_EQ(spanned.Height(), test::kTwoMonitorsHeight) << c.letter;
        for (const test::ScreenProbe& probe : c.probes) {
            const std::uint8_t* bgr = spanned.Row(probe.y) + 3 * probe.x;
            EXPECT_EQ(std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0],
                      probe.colour)
                << c.letter << " at " << probe.x << "," << probe.y;
        }
    }
}

// With a picture of its own on each monitor, the spanned picture is made of each monitor's own
// line: the landscape one's stretched, the portrait one's composed for its shape.
TEST_F(DesktopSettingsTest, GnomeSpansEachMonitorsOwnPicture) {
    if (!SchemaInstalled("org.gnome.desktop.background")) {
        GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
    }
    auto display = test::StartTwoMonitorDisplay();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "GNOME");
    test::WritePictureEachMonitorRotation(Work());
    auto registry = OpenRegistry();

    RunRotationStep(*registry);
    ASSERT_TRUE(ApplyDesktopWallpaper(*registry));
    const RasterBitmap spanned = ReadBmp(HandedPicture());
    ASSERT_EQ(spanned.Width(), test::kTwoMonitorsWidth);
    const auto at = [&](int x, int y) {
        const std::uint8_t* bgr = spanned.Row(y) + 3 * x;
        return std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
    };
    EXPECT_EQ(at(0, 0), 0xFF0000u);
    EXPECT_EQ(at(149, 89), 0xFF0000u);
    EXPECT_EQ(at(195, 0), 0x0000FFu);
    EXPECT_EQ(at(195, 149), 0x0000FFu);
    EXPECT_EQ(at(155, 75), 0u);
    EXPECT_EQ(at(75, 120), 0u);  // below the landscape monitor: no monitor's
}

// With two monitors each gets its own picture in its own backdrops, as xfdesktop names them; a
// monitor the session no longer has keeps what it had.
TEST_F(DesktopSettingsTest, XfceGetsEachMonitorItsOwnPicture) {
    if (!test::ProgramAvailable("xfconf-query")) {
        GTEST_SKIP() << "xfconf is not installed";
    }
    auto display = test::StartTwoMonitorDisplay();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "XFCE");
    // DP-1 has two workspaces; HDMI-1 none yet (its first is made); VGA-1 is gone.
    const std::vector<std::string> landscape = {"/backdrop/screen0/monitorDP-1/workspace0/",
                                                "/backdrop/screen0/monitorDP-1/workspace1/"};
    for (const auto& folder : landscape) {
        Xfconf({"-p", folder + "color-style", "-n", "-t", "int", "-s", "0"});
    }
    const std::string gone = "/backdrop/screen0/monitorVGA-1/workspace0/last-image";
    Xfconf({"-p", gone, "-n", "-t", "string", "-s", "/old/picture.png"});
    const std::vector<std::string> portrait = {"/backdrop/screen0/monitorHDMI-1/workspace0/"};
    // xfdesktop sees the output DP-1 takes, Xvfb's "screen", and names its monitor after it.
    const std::vector<std::string> output = {"/backdrop/screen0/monitorscreen/workspace0/"};

    for (const test::TwoMonitorCase& c : test::TwoMonitorCases()) {
        const fs::path folder = Work() / c.letter;
        fs::create_directories(folder);
        const fs::path picture = test::WriteTwoMonitorCase(c, folder);
        const fs::path portraitPicture =
            std::string_view(c.letter) == "B"
                ? PathFromUtf8(MonitorBitmapPath(PathToUtf8(picture), {90, 150}))
                : picture;
        ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry())) << c.letter;
        const std::string style = std::string_view(c.tile) == "1"    ? "2"
                                  : std::string_view(c.style) == "2" ? "3"
                                                                     : "1";
        for (const auto& [folders, shown] :
             {std::pair{landscape, picture}, std::pair{portrait, portraitPicture},
              std::pair{output, picture}}) {
            for (const auto& backdrop : folders) {
                const fs::path handed = Xfconf({"-p", backdrop + "last-image"});
                EXPECT_EQ(handed.parent_path(), Prefix() / "desktop") << backdrop;
                EXPECT_EQ(ReadWholeFile(handed), ReadWholeFile(shown)) << c.letter << backdrop;
                EXPECT_EQ(Xfconf({"-p", backdrop + "image-style"}), style) << c.letter << backdrop;
            }
        }
        EXPECT_EQ(Xfconf({"-p", gone}), "/old/picture.png");
        // The earlier apply's pictures are gone: one name a distinct picture.
        EXPECT_EQ(test::FolderNames(Prefix() / "desktop").size(),
                  picture == portraitPicture ? 1u : 2u)
            << c.letter;
    }
}

// With one monitor the backdrops of the output shown get the picture, named as xfdesktop names
// them (after the output, not after a monitor made on it); another monitor's, not connected now,
// keeps its own for when it comes back.
TEST_F(DesktopSettingsTest, XfceShowsTheConnectedOutputAndLeavesOthersAlone) {
    if (!test::ProgramAvailable("xfconf-query")) {
        GTEST_SKIP() << "xfconf is not installed";
    }
    auto display = test::StartVirtualDisplay(16, 12);
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "XFCE");
    const std::vector<std::string> shown = {"/backdrop/screen0/monitorscreen/workspace0/",
                                            "/backdrop/screen0/monitorscreen/workspace1/"};
    for (const auto& folder : shown) {
        Xfconf({"-p", folder + "color-style", "-n", "-t", "int", "-s", "0"});
    }
    const std::string away = "/backdrop/screen0/monitorVGA-2/workspace0/last-image";
    Xfconf({"-p", away, "-n", "-t", "string", "-s", "/old/away.png"});
    PictureWithValues("1", "0");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    for (const auto& folder : shown) {
        EXPECT_EQ(Xfconf({"-p", folder + "last-image"}), HandedPicture().string()) << folder;
        EXPECT_EQ(Xfconf({"-p", folder + "image-style"}), "2") << folder;
    }
    EXPECT_EQ(Xfconf({"-p", away}), "/old/away.png");
}

// Each screen's desktop gets its monitor's picture, the screens told apart by their place in the
// layout (in layout units: here a scale factor of 2), not by their numbers; a desktop of no screen
// gets the primary monitor's.
TEST_F(DesktopSettingsTest, KdePlasmaGetsEachScreenItsMonitorsPicture) {
    const fs::path scripts = Work() / "monitor scripts.js";
    const std::string engine = StartPlasmaStandIn(scripts);
    if (engine.empty()) {
        GTEST_SKIP() << "no JavaScript engine (duktape or node) is installed";
    }
    auto display = test::StartTwoMonitorDisplay();
    if (!display) {
        GTEST_SKIP() << "Xvfb or xrandr is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "KDE");
    const test::TwoMonitorCase best = test::TwoMonitorCases().back();
    const fs::path picture = test::WriteTwoMonitorCase(best, Work());
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const std::string output = RunPlasmaScripts(
        engine, scripts, "[0, 1, -1]",
        "[{x: 75, y: 0, width: 45, height: 75}, {x: 0, y: 0, width: 75, height: 45}]");
    // "org.kde.image 6 file:///..." for screens 0 (the portrait one, right), 1 and none.
    std::vector<fs::path> shown;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        const std::string head = "org.kde.image 6 file://";
        EXPECT_TRUE(line.starts_with(head)) << line;
        shown.push_back(line.substr(std::min(head.size(), line.size())));
        at = end + 1;
    }
    ASSERT_EQ(shown.size(), 3u) << output;
    const fs::path portrait = PathFromUtf8(MonitorBitmapPath(PathToUtf8(picture), {90, 150}));
    EXPECT_EQ(ReadWholeFile(shown[0]), ReadWholeFile(portrait));
    EXPECT_EQ(ReadWholeFile(shown[1]), ReadWholeFile(picture));
    EXPECT_EQ(shown[2], shown[1]);
    EXPECT_EQ(shown[0].parent_path(), Prefix() / "desktop");
}

// Plasma 6 has no tiled fill mode: the desktop is shown a bitmap of the screen's size, tiled from
// its top-left corner, stretched; the other placements keep their fill modes.
TEST_F(DesktopSettingsTest, KdePlasmaSixIsShownATiledBitmap) {
    const fs::path scripts = Work() / "plasma 6.js";
    const std::string engine = StartPlasmaStandIn(scripts);
    if (engine.empty()) {
        GTEST_SKIP() << "no JavaScript engine (duktape or node) is installed";
    }
    auto display = test::StartVirtualDisplay(32, 24);
    if (!display) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    desktop_.Set("DISPLAY", display->name);
    desktop_.Set("XDG_CURRENT_DESKTOP", "KDE");
    desktop_.Set("KDE_SESSION_VERSION", "6");
    const fs::path picture = Work() / "red blue.bmp";
    test::WriteRedBlueBitmap(picture);
    test::WriteDesktopValuesOfTest(picture, "1", "0");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    const fs::path handed = HandedPicture();
    EXPECT_EQ(RunPlasmaScripts(engine, scripts, "[0]", "[{x: 0, y: 0, width: 32, height: 24}]"),
              "org.kde.image 0 file://" + handed.string());
    const RasterBitmap tiled = ReadBmp(handed);
    ASSERT_EQ(tiled.Width(), 32);
    ASSERT_EQ(tiled.Height(), 24);
    for (const int x : {0, 2, 3, 5, 6, 30, 31}) {
        for (const int y : {0, 23}) {
            const std::uint8_t* bgr = tiled.Row(y) + 3 * x;
            EXPECT_EQ(bgr[2] == 255 && bgr[0] == 0, x % 6 < 3) << x << "," << y;
        }
    }

    std::filesystem::remove(scripts);
    test::WriteDesktopValuesOfTest(picture, "0", "2");
    ASSERT_TRUE(ApplyDesktopWallpaper(*OpenRegistry()));
    EXPECT_EQ(ReadWholeFile(HandedPicture()), ReadWholeFile(picture));
    EXPECT_EQ(RunPlasmaScripts(engine, scripts, "[0]", "[{x: 0, y: 0, width: 32, height: 24}]"),
              "org.kde.image 0 file://" + HandedPicture().string());
}

// What plasmashell reads back decides: a setting it did not keep fails naming the desktop and the
// key; a shell without a desktop on a screen is waited for, and past the wait reported as not
// running, never as shown.
TEST_F(DesktopSettingsTest, KdePlasmaReportsWhatItDidNotKeep) {
    desktop_.Set("XDG_CURRENT_DESKTOP", "KDE");
    PictureWithValues("0", "2");
    {
        const fs::path scripts = Work() / "refused.js";
        StartPlasmaStandIn(scripts,
                           "not kept\t7\t[Wallpaper][org.kde.image][General] Image\t"
                           "file:///old.png\ndesktops on screens\t1\n");
        const std::optional<Error> error =
            test::CaughtError([] { ApplyDesktopWallpaper(*OpenRegistry()); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Kind(), ErrorKind::PlasmaFailed);
        ASSERT_TRUE(error->Cause());
        EXPECT_EQ(error->Cause()->Kind(), ErrorKind::DesktopSettingNotKept);
        EXPECT_EQ(
            error->Cause()->Arguments(),
            (std::vector<std::string>{"[Containments][7] [Wallpaper][org.kde.image][General] Image",
                                      "file:///old.png"}));
        // The picture handed over and refused is not left behind.
        EXPECT_TRUE(test::FolderNames(Prefix() / "desktop").empty());
        StopPlasmaStandIn();
    }
    StartPlasmaStandIn(Work() / "empty.js", "desktops on screens\t0\n");
    desktop_.Set("LUMORA_DESKTOP_WAIT", "1");
    const std::optional<Error> error =
        test::CaughtError([] { ApplyDesktopWallpaper(*OpenRegistry()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), ErrorKind::DesktopServiceNotRunning);
    EXPECT_EQ(error->Arguments(),
              (std::vector<std::string>{"KDE Plasma", "org.kde.plasmashell", "1"}));
    ASSERT_TRUE(error->Cause() && error->Cause()->Cause());
    EXPECT_EQ(error->Cause()->Cause()->Kind(), ErrorKind::PlasmaNoDesktop);
    EXPECT_TRUE(test::FolderNames(Prefix() / "desktop").empty());
}

TEST(XfconfBackdropTest, ListedValuesAreReadPastThePadding) {
    EXPECT_EQ(ListedValues("/backdrop/screen0/monitorscreen/workspace0/image-style  3\n"
                           "/backdrop/screen0/monitorscreen/workspace0/last-image   /a b/c.bmp\n"
                           "/empty\n"),
              (std::map<std::string, std::string>{
                  {"/backdrop/screen0/monitorscreen/workspace0/image-style", "3"},
                  {"/backdrop/screen0/monitorscreen/workspace0/last-image", "/a b/c.bmp"},
                  {"/empty", ""}}));
}

TEST(XfconfBackdropTest, EachBackdropFolderOnce) {
    EXPECT_EQ(BackdropFolders("/backdrop/screen0/monitor0/workspace0/color1\n"
                              "/backdrop/screen0/monitor0/workspace0/last-image\n"
                              "/backdrop/screen0/monitor0/image-path\n"
                              "/desktop-icons/style\n"
                              "/backdrop/screen0/monitoreDP-1/workspace3/image-style"),
              (std::vector<std::string>{"/backdrop/screen0/monitor0/workspace0/",
                                        "/backdrop/screen0/monitoreDP-1/workspace3/"}));
}

}  // namespace
}  // namespace lumora
