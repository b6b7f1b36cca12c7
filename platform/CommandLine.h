#pragma once

#include <string>
#include <vector>

namespace lumora {

// The program's arguments after its own name, as UTF-8 text, whatever the platform's encoding of
// the command line (on Windows, the ANSI code page of argv would lose Cyrillic names).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace lumora
