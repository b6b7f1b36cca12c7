#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Error.h"

namespace lumora {

struct JsonMember;

// A JSON value as read from a program's output: enough to pick fields out of it, nothing more.
struct JsonValue {
    using Array = std::vector<JsonValue>;
    // Members by a type of their own: a std::pair would need JsonValue complete here, which
    // libstdc++ checks under clang.
    using Object = std::vector<JsonMember>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> data;

    // The member of an object; nothing when this is no object or has no such member.
    const JsonValue* Member(std::string_view name) const;
    const double* Number() const { return std::get_if<double>(&data); }
    const std::string* String() const { return std::get_if<std::string>(&data); }
    const bool* Boolean() const { return std::get_if<bool>(&data); }
    const Array* Elements() const { return std::get_if<Array>(&data); }
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

// The one value the text holds (surrounding white space allowed). Nothing when it is not JSON, and
// then `problem` says where (JsonProblemAt, JsonProblemAtEnd) and, as its cause, what was wrong.
std::optional<JsonValue> ParseJson(std::string_view text, std::optional<Error>& problem);

}  // namespace lumora
