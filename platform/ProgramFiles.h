#pragma once

#include <filesystem>

namespace lumora {

// The folder of the running program's executable; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// Where one of the program's own files (`relative`: "pics/fon.bmp", "not.bmp", "lumo4") is, for a
// program whose executable lies in `programFolder` (ProgramFolder()): beside the executable (a
// build's bin folder, the installed bin folder), else in the installed data folder (share/lumora
// beside bin). Never the start directory: a launcher starts the program in any folder. The place
// beside the executable is returned when neither has it, so that an error names it.
std::filesystem::path OwnFile(const std::filesystem::path& relative,
                              const std::filesystem::path& programFolder);

}  // namespace lumora
