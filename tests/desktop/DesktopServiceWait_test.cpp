// At a logon the runner may show the wallpaper before the desktop's settings service is up. Here a
// private session bus that starts no service by itself, as a bus whose desktop has not yet
// started its own, and the real service (xfconfd, dconf's) started late on it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "imaging/BmpWriter.h"
#include "imaging/RasterBitmap.h"
#include "messages/UserMessages.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "tests/support/DesktopServices.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// The program the system's bus would start for a name; empty when it is not installed.
std::string ServiceProgram(const std::string& name) {
    for (const char* folder : {"/usr/share/dbus-1/services", "/usr/local/share/dbus-1/services"}) {
        std::ifstream service(fs::path(folder) / (name + ".service"));
        for (std::string line; std::getline(service, line);) {
            if (line.starts_with("Exec=")) {
                return line.substr(5);
            }
        }
    }
    return {};
}

// A desktop whose settings service starts late, and how its setting is read from outside.
struct ServiceCase {
    const char* desktop;  // XDG_CURRENT_DESKTOP
    const char* service;  // its bus name
    const char* tool;     // what reads the setting
    std::vector<std::string> read;
    const char* before;  // what the picture's path is shown between, as the tool prints it
    const char* after;
};

std::vector<ServiceCase> ServiceCases() {
    return {{"XFCE",
             "org.xfce.Xfconf",
             "xfconf-query",
             {"xfconf-query", "-c", "xfce4-desktop", "-p",
              "/backdrop/screen0/monitor0/workspace0/last-image"},
             "",
             ""},
            {"GNOME",
             "ca.desrt.dconf",
             "gsettings",
             {"gsettings", "get", "org.gnome.desktop.background", "picture-uri"},
             "'file://",
             "'"}};
}

class DesktopServiceWaitTest : public test::TempPrefixTest {
protected:
    void SetUp() override {
        fs::create_directories(Work() / "runtime");
        // The session's configuration without its service folders: nothing starts xfconfd but
        // the test.
        const fs::path config = Work() / "bus.conf";
        test::WriteBusConfigWithoutServices(config);
        auto bus = test::StartSessionBus({}, config);
        if (!bus) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        bus_.emplace(std::move(*bus));
        session_ = {"PATH=" + std::string(std::getenv("PATH")), "HOME=" + Work().string(),
                    "XDG_CONFIG_HOME=" + (Work() / "config").string(),
                    "XDG_RUNTIME_DIR=" + (Work() / "runtime").string(),
                    "DBUS_SESSION_BUS_ADDRESS=" + bus_->address};
        const fs::path picture = Work() / "picture.bmp";
        WriteBmp(picture, RasterBitmap(4, 3));
        test::WriteDesktopValuesOfTest(picture, "0", "2");
    }

    // The logon runner, as the session starts it, in a session of the desktop without a display.
    ProcessOutcome RunLogon(const ServiceCase& c, const std::string& wait) {
        std::vector<std::string> command = {"env", "-i"};
        command.insert(command.end(), session_.begin(), session_.end());
        command.insert(
            command.end(),
            {"LUMORA_PREFIX=" + Prefix().string(), "XDG_CURRENT_DESKTOP=" + std::string(c.desktop),
             "LUMORA_DESKTOP_WAIT=" + wait, "LC_ALL=C.UTF-8", "LANG=en_US.UTF-8",
             (fs::path(LUMORA_BIN_DIR) / "lumora-logon").string()});
        return RunChildProcess(command);
    }

    std::string Read(const ServiceCase& c) {
        std::vector<std::string> command = {"env", "-i"};
        command.insert(command.end(), session_.begin(), session_.end());
        command.insert(command.end(), c.read.begin(), c.read.end());
        const ProcessOutcome outcome = RunChildProcess(command);
        EXPECT_TRUE(outcome.Succeeded()) << outcome.errors;
        return outcome.output.substr(0, outcome.output.find('\n'));
    }

    std::optional<test::SessionBus> bus_;
    std::vector<std::string> session_;
};

TEST_F(DesktopServiceWaitTest, TheShowWaitsForTheServiceStartedLate) {
    int tested = 0;
    for (const ServiceCase& c : ServiceCases()) {
        const std::string program = ServiceProgram(c.service);
        if (program.empty() || !test::ProgramAvailable(c.tool)) {
            continue;
        }
        ++tested;
        auto late = test::StartInCleanEnvironment({"sh", "-c", "sleep 2 && exec \"$0\"", program},
                                                  session_);
        ASSERT_TRUE(late);
        const ProcessOutcome logon = RunLogon(c, "20");
        EXPECT_TRUE(logon.Succeeded()) << c.desktop << ": " << logon.errors;
        const auto handed = test::FolderNames(Prefix() / "desktop");
        ASSERT_EQ(handed.size(), 1u) << c.desktop;
        EXPECT_EQ(Read(c), c.before + (Prefix() / "desktop" / handed.front()).string() + c.after);
    }
    if (tested == 0) {
        GTEST_SKIP() << "neither xfconf nor dconf is installed";
    }
}

// A desktop whose service never comes: a change that did not take is no success.
TEST_F(DesktopServiceWaitTest, PastTheBoundTheErrorNamesTheDesktopAndItsService) {
    int tested = 0;
    for (const ServiceCase& c : ServiceCases()) {
        if (ServiceProgram(c.service).empty() || !test::ProgramAvailable(c.tool)) {
            continue;
        }
        ++tested;
        const ProcessOutcome logon = RunLogon(c, "1");
        EXPECT_FALSE(logon.Succeeded()) << c.desktop;
        EXPECT_NE(logon.errors.find(c.desktop), std::string::npos) << logon.errors;
        EXPECT_NE(logon.errors.find(c.service), std::string::npos) << logon.errors;
        // Nothing handed to a desktop that did not take it.
        EXPECT_TRUE(!fs::exists(Prefix() / "desktop") ||
                    test::FolderNames(Prefix() / "desktop").empty())
            << c.desktop;
    }
    if (tested == 0) {
        GTEST_SKIP() << "neither xfconf nor dconf is installed";
    }
}

}  // namespace
}  // namespace lumora
