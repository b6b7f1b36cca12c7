/*
 * Gives each fuzz process a file path of its own, made from its process id and a tag. The folder
 * is picked once, when the object is built. Write overwrites the whole file for every input, and
 * the destructor removes it without reporting errors.
 */
#include "fuzz/ScratchFile.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace lumora::fuzz {

namespace {

std::filesystem::path ScratchFolder() {
    std::error_code error;
    // The error_code overload keeps a missing /dev/shm from throwing, so the code falls back to
    // the temporary folder.
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFile::ScratchFile(std::string_view tag)
    : path_(ScratchFolder() /
            ("lumora-fuzz-" + std::to_string(::getpid()) + "-" + std::string(tag))) {}

ScratchFile::~ScratchFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
}

const std::filesystem::path& ScratchFile::Write(std::string_view bytes) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // close flushes the data, so testing the stream after it also catches a write that failed at
    // the flush.
    if (!out) {
        // Not the parser's fault: the harness itself cannot go on.
        throw std::runtime_error("cannot write the scratch file " + path_.string());
    }
    return path_;
}

}  // namespace lumora::fuzz
