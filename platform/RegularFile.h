#pragma once

#include <filesystem>

namespace lumora {

// Opens a regular file for reading and returns its descriptor (O_CLOEXEC); the caller closes it.
// The open does not wait: a FIFO with no writer, a device or a file on a stalled mount would
// otherwise block it for good. Error FileNotRegular naming the file for anything but a regular file
// (a folder, a FIFO, a device, a socket), FileOpenFailed with the system's reason otherwise.
// POSIX only: on Windows, CreateFileW never waits on a path and GetFileType tells a disk file.
int OpenRegularFile(const std::filesystem::path& path);

}  // namespace lumora
