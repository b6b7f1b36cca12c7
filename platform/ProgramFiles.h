#pragma once

#include <filesystem>

namespace lumora {

// The folder of the running program's executable; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// Where one of the program's own files (`relative`: "pics/fon.bmp", "lumo4") is, wherever the
// program was started from: beside the executable (a build's bin folder, the installed bin
// folder), else in the installed data folder (share/lumora beside bin), else in the start
// directory, where the program kept its files on Windows. The last is returned when none has it,
// so that the error names the place it was looked for last.
std::filesystem::path OwnFile(const std::filesystem::path& relative,
                              const std::filesystem::path& startDirectory);

}  // namespace lumora
