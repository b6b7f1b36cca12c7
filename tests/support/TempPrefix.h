#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Points LUMORA_PREFIX at a fresh temporary folder for the test's lifetime, so no test ever touches
// the user's own prefix, and puts it back afterwards. Likewise XDG_CONFIG_HOME (autostart entries)
// goes to a temporary folder, and LUMORA_DESKTOP=none keeps the programs, and those the test
// starts, off the running desktop; a test of the desktop bridge sets it to the desktop it runs. The
// prefix itself is not created: the first program or OpenRegistry() call does that, as in real use.
class TempPrefixTest : public ::testing::Test {
protected:
    TempPrefixTest();
    ~TempPrefixTest() override;

    const std::filesystem::path& Prefix() const { return prefix_; }
    // XDG_CONFIG_HOME for the test.
    std::filesystem::path ConfigHome() const { return root_.Path() / "config"; }
    // A folder for the test's own files (pictures, list files), outside the prefix.
    const std::filesystem::path& Work() const { return work_.Path(); }
    // <prefix>/windows, the Windows directory a fresh prefix gets.
    std::filesystem::path WindowsDir() const { return prefix_ / "windows"; }

private:
    ScopedTempDir root_;
    ScopedTempDir work_;
    std::filesystem::path prefix_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Writes bytes to a file, creating its folder; for hand-made fixtures.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// The names in a folder, sorted: to see that no temporary file is left behind.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

}  // namespace lumora::test
