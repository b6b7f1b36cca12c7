#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace lumora::test {

// Runs the action and expects a lumora::Error whose text contains `named`.
void ExpectErrorNaming(const std::function<void()>& action, std::string_view named);

// The same for a file: its name in double quotes, as every message shows it.
void ExpectErrorNamingFile(const std::function<void()>& action, const std::filesystem::path& file);

}  // namespace lumora::test
