#pragma once

#include <filesystem>
#include <string>

namespace lumora {

// A file's name as an error's argument. Always valid UTF-8 (a byte of the name that is not part
// of a UTF-8 character shows as \xNN) and never fails: a name that is not UTF-8 must not turn the
// error being reported into an error about the name.
std::string ShownPath(const std::filesystem::path& path);

// The same name in double quotes, for texts made outside the message catalogue.
std::string Quoted(const std::filesystem::path& path);

}  // namespace lumora
