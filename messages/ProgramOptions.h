#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "messages/MessageCatalogue.h"

namespace lumora {

// The project's one version, as project() in CMakeLists.txt gives it.
std::string_view ProjectVersion();

// The answer to --version: "<program> (Lumora) <version>" and a line end.
std::string VersionLine(std::string_view program);

// The command line of a program that takes no arguments of its own (lumo4, lumora-logon, lumoset):
// "--help" (or "-h") prints `usage` on `out` and "--version" the version line, and the program
// then ends with status 0 before it changes anything. Any other argument is a usage error: the
// error and the usage go to `err`, status 2, nothing changed. Nothing (the program does its work)
// when there is no argument.
std::optional<int> AnswerProgramOptions(std::string_view program, ReportText usage,
                                        const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err);

// Whether the argument asks for the help or the version, which every program answers.
bool IsHelpOrVersion(std::string_view argument);

}  // namespace lumora
