/*
 * Finds the program's own files: the executable's folder comes from the /proc/self/exe link, and a
 * file beside the executable wins over one under LUMORA_DATA_FROM_BIN relative to that folder.
 */
#include "platform/ProgramFiles.h"

#include <system_error>

#include "platform/Files.h"

#ifndef LUMORA_DATA_FROM_BIN
#define LUMORA_DATA_FROM_BIN "../share/lumora"
#endif

namespace lumora {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path when the link cannot be read.
    return error ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path OwnFile(const std::filesystem::path& relative,
                              const std::filesystem::path& programFolder) {
    // Relative to the executable, so that an install works under any prefix.
    const auto installed = (programFolder / LUMORA_DATA_FROM_BIN / relative).lexically_normal();
    // If bin/lumo4 is missing but bin/../share/lumora/lumo4 exists, the installed path is
    // returned.
    if (!FileExists(programFolder / relative) && FileExists(installed)) {
        return installed;
    }
    return programFolder / relative;
}

}  // namespace lumora
