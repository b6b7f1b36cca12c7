#include "platform/ProgramFiles.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFilesTest, BesideTheExecutableFirstThenTheStartDirectory) {
    const fs::path folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // This test's own executable lies beside itself, whatever the start directory.
    const fs::path self = fs::read_symlink("/proc/self/exe").filename();
    EXPECT_EQ(OwnFile(self, "/elsewhere"), folder / self);
    EXPECT_EQ(OwnFile("pics/no-such-picture.bmp", "/start"),
              fs::path("/start/pics/no-such-picture.bmp"));
}

}  // namespace
}  // namespace lumora
