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
    return error ? std::filesystem::path() : executable.parent_path();
}

std::filesystem::path OwnFile(const std::filesystem::path& relative,
                              const std::filesystem::path& startDirectory) {
    if (const auto folder = ProgramFolder(); !folder.empty()) {
        // Relative to the executable, so that an install works under any prefix.
        for (const auto& candidate :
             {folder / relative, (folder / LUMORA_DATA_FROM_BIN / relative).lexically_normal()}) {
            if (FileExists(candidate)) {
                return candidate;
            }
        }
    }
    return startDirectory / relative;
}

}  // namespace lumora
