// Inputs that fuzzing once found to break a parser, each kept under
// tests/data/fuzz/<target>/<name> and fed to the very check its fuzz target runs: it must be taken
// or refused with an Error, nothing else. The seeds that start fuzzing must all be taken, or the
// fuzzing would stay at the parsers' doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/SeedCorpus.h"
#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(LUMORA_FUZZ_REGRESSIONS_DIR);

TEST(FuzzRegressions, EveryFoundInputIsTakenOrRefusedWithAnError) {
    std::set<std::string> targets;
    for (const auto& target : fuzz::FuzzTargets()) {
        targets.emplace(target.name);
    }
    int inputs = 0;
    for (const auto& folder : fs::directory_iterator(kRegressions)) {
        const std::string name = folder.path().filename().string();
        ASSERT_TRUE(targets.contains(name)) << "no fuzz target is named " << name;
        const auto& target = fuzz::FindFuzzTarget(name);
        for (const auto& file : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(file.path().string());
            ++inputs;
            try {
                target.check(test::ReadBytes(file.path()));
            } catch (const Error& error) {
                EXPECT_GT(UserText(error).size(), 0u);
            }
        }
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzRegressions, EverySeedIsTaken) {
    for (const auto& seed : fuzz::SeedCorpus()) {
        SCOPED_TRACE(seed.target + "/" + seed.name);
        EXPECT_NO_THROW(fuzz::FindFuzzTarget(seed.target).check(seed.bytes));
    }
}

}  // namespace
}  // namespace lumora
