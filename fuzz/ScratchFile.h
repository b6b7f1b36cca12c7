#pragma once

#include <filesystem>
#include <string_view>

namespace lumora::fuzz {

// A file of this process's own, rewritten for every input of a parser that reads from a path.
// Kept in /dev/shm when there is one (no disk writes at tens of thousands of inputs a second),
// else in the temporary folder; removed when the object goes.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view tag);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Replaces the file's bytes; returns its path.
    const std::filesystem::path& Write(std::string_view bytes);

private:
    std::filesystem::path path_;
};

}  // namespace lumora::fuzz
