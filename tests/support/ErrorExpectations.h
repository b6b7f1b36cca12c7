#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace lumora::test {

// Runs the action and expects a lumora::Error of this kind with exactly these arguments.
void ExpectError(const std::function<void()>& action, ErrorKind kind,
                 const std::vector<std::string>& arguments);

// Runs the action and returns the lumora::Error it throws, for checks of the cause or the system
// error; a failure and nothing when it throws none.
std::optional<Error> CaughtError(const std::function<void()>& action);

// Runs the action and expects a lumora::Error whose user's text (the catalogue's) contains `named`.
void ExpectErrorNaming(const std::function<void()>& action, std::string_view named);

// The same for a file: its name in double quotes, as every message shows it.
void ExpectErrorNamingFile(const std::function<void()>& action, const std::filesystem::path& file);

}  // namespace lumora::test
