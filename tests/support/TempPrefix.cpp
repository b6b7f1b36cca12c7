/*
 * Makes uniquely named temporary folders and gives each test a prefix inside one of them, pointing
 * the programs' environment variables there while the test runs and restoring them afterwards. The
 * constructor saves each variable's previous value, possibly absent, before setting it, and the
 * destructor sets each back from that list. Small helpers write, read and list files for fixtures.
 */
#include "tests/support/TempPrefix.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "tests/support/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace lumora::test {

ScopedTempDir::ScopedTempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    // A random name is tried with create_directory, which returns false when the name is taken, up
    // to 100 times before giving up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("lumora-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path_, ignored);
}

// prefix_ is built from root_'s path, so root_ must stay declared before prefix_.
TempPrefixTest::TempPrefixTest() : prefix_(root_.Path() / "prefix") {
    const std::pair<const char*, std::string> variables[] = {
        {"LUMORA_PREFIX", PathToUtf8(prefix_)},
        {"XDG_CONFIG_HOME", PathToUtf8(ConfigHome())},
        {"LUMORA_DESKTOP", "none"},
    };
    for (const auto& [name, value] : variables) {
        saved_.emplace_back(name, EnvironmentText(name));
        SetEnvironmentText(name, value);
    }
}

TempPrefixTest::~TempPrefixTest() {
    for (const auto& [name, old] : saved_) {
        SetEnvironmentText(name, old);
    }
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator yields no set order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumora::test
