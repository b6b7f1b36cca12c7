#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Appends the text of a named field ("system", "cause") to `text`; false keeps the field as
// written.
using NamedField = std::function<bool(std::string_view name, std::string& text)>;

// A text pattern filled in: {1}, {2}, ... from the arguments (a missing one leaves a gap rather
// than a wrong text), any other {name} from `named`, and braces that name nothing kept as they
// stand. Patterns are translated whole, so each language orders its fields as it needs.
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments,
                        const NamedField& named = {});

}  // namespace lumora
