// Every program answers --help and --version and refuses what it does not know, and none of those
// answers changes anything: run as a user would run them, in a prefix with a rotation on.
#include "messages/ProgramOptions.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "platform/Registry.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Every file under the folder with its bytes: what "nothing changed" compares.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[entry.path().string()] =
            entry.is_regular_file() ? test::ReadBytes(entry.path()) : std::string("<folder>");
    }
    return files;
}

class ProgramOptions : public test::TempPrefixTest {
protected:
    struct Outcome {
        int status = -1;
        std::string out;
        std::string err;
    };

    Outcome Run(const std::string& program, const std::string& arguments) const {
        const fs::path out = Work() / "out.txt", err = Work() / "err.txt";
        // Russian, the programs' own language, whatever the developer's locale.
        const std::string command =
            "env -u LANGUAGE LC_ALL=C.UTF-8 \"" + std::string(LUMORA_BIN_DIR) + "/" + program +
            "\" " + arguments + " >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(out),
                test::ReadBytes(err)};
    }

    // A rotation that any step would move on: two pictures, the state at line 1, and lumo4 as the
    // Run program lumora-logon would start.
    void SwitchRotationOn() {
        const auto registry = OpenRegistry();
        WriteStoredResolution(*registry, 64, 48);
        registry->WriteString(RegistryRoot::LocalMachine, kRunKey, kApplierRunValue,
                              std::string(LUMORA_BIN_DIR) + "/lumo4");
        const std::string a = test::WritePatternPicture(Work() / "a.jpg");
        const std::string b = test::WritePatternPicture(Work() / "b.jpg");
        SaveTextLines(WindowsDir() / "System" / "LumoraPics.ini", {a + "|C", b + "|B"});
        SaveTextLines(WindowsDir() / "System" / "Lumora.ini", {"active=1"});
    }
};

// The programs built here; lumoset only where the configurator is built.
std::vector<std::string> Programs() {
    std::vector<std::string> programs{"lumo4", "lumora", "lumora-logon", "lumoreg"};
    if (fs::exists(fs::path(LUMORA_BIN_DIR) / "lumoset")) {
        programs.push_back("lumoset");
    }
    return programs;
}

TEST_F(ProgramOptions, HelpAndVersionAnswerAndChangeNothing) {
    for (const bool rotationOn : {false, true}) {
        if (rotationOn) {
            SwitchRotationOn();
        }
        const auto before = Snapshot(Prefix());
        for (const std::string& program : Programs()) {
            for (const std::string help : {"--help", "-h"}) {
                SCOPED_TRACE(program + " " + help);
                const Outcome outcome = Run(program, help);
                EXPECT_EQ(outcome.status, 0) << outcome.err;
                EXPECT_NE(outcome.out.find("Использование:"), std::string::npos) << outcome.out;
                EXPECT_NE(outcome.out.find(program), std::string::npos) << outcome.out;
                EXPECT_EQ(outcome.err, "");
            }
            SCOPED_TRACE(program + " --version");
            const Outcome outcome = Run(program, "--version");
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(outcome.out, program + " (Lumora) " + std::string(ProjectVersion()) + "\n");
            EXPECT_EQ(outcome.err, "");
        }
        // Not even the prefix a first start would make.
        EXPECT_EQ(Snapshot(Prefix()), before);
    }
}

// The version is the project's, with its dots: "4.5", not a build's own number.
TEST(ProjectVersion, IsTheProjectsVersion) {
    const std::string version(ProjectVersion());
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST_F(ProgramOptions, UnknownArgumentsAreUsageErrorsThatChangeNothing) {
    SwitchRotationOn();
    const auto before = Snapshot(Prefix());
    for (const std::string& program : Programs()) {
        // lumoreg has commands of its own; a word that is none is its usage error. lumora's
        // "next" is a command, and a word after it the usage error.
        const std::string next = program == "lumora" ? "next now" : "next";
        for (const std::string& argument :
             {std::string("--bogus"), next, std::string("--help --bogus")}) {
            SCOPED_TRACE(program + " " + argument);
            const Outcome outcome = Run(program, argument);
            EXPECT_EQ(outcome.status, 2) << outcome.err;
            EXPECT_EQ(outcome.out, "");
            EXPECT_NE(outcome.err.find("Использование:"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find("Ошибка: "), std::string::npos) << outcome.err;
        }
    }
    EXPECT_EQ(Snapshot(Prefix()), before);
}

}  // namespace
}  // namespace lumora
