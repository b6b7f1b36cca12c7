/*
 * Passes the words from CommandLineArguments to RunRegCommand with the standard streams and
 * returns its exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "tools/lumoreg/RegCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = lumora::CommandLineArguments(argc, argv);
    return lumora::RunRegCommand(args, std::cout, std::cerr);
}
