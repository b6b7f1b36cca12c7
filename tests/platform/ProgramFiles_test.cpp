#include "platform/ProgramFiles.h"

#include <gtest/gtest.h>

#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFilesTest, BesideTheExecutableThenInTheInstalledDataFolder) {
    const fs::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, fs::read_symlink("/proc/self/exe").parent_path());

    // bin/ and share/lumora/ of an installation.
    test::ScopedTempDir root;
    const fs::path bin = root.Path() / "bin", data = root.Path() / "share" / "lumora";
    test::WriteBytes(bin / "lumo4", "program");
    test::WriteBytes(data / "not.bmp", "installed");
    test::WriteBytes(data / "lumo4", "not this one");
    EXPECT_EQ(OwnFile("lumo4", bin), bin / "lumo4");
    EXPECT_EQ(OwnFile("not.bmp", bin), data / "not.bmp");
    // Neither has it: the place beside the executable, for the error to name.
    EXPECT_EQ(OwnFile("pics/fon.bmp", bin), bin / "pics" / "fon.bmp");
}

}  // namespace
}  // namespace lumora
