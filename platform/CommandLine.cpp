#include "platform/CommandLine.h"

// The POSIX implementation: arguments are bytes, taken to be UTF-8 as they are.
namespace lumora {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace lumora
