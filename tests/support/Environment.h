#pragma once

#include <optional>
#include <string>

namespace lumora::test {

// A variable of the process environment, as UTF-8 text; nothing when it is not set.
std::optional<std::string> EnvironmentText(const std::string& name);
// Sets the variable, or removes it for nothing.
void SetEnvironmentText(const std::string& name, const std::optional<std::string>& value);

}  // namespace lumora::test
