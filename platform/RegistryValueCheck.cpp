/*
 * Checks a registry value before it is stored: the name and any string data must be valid UTF-8
 * without NUL, the type must be REG_SZ, REG_EXPAND_SZ or REG_DWORD, and DWORD data must be a
 * number that fits in 32 bits. CheckedRegistryValue returns the value to store, with DWORD data
 * rewritten in decimal, e.g. "0x10" stored as "16".
 */
#include "platform/RegistryValueCheck.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/Error.h"
#include "platform/TextEncoding.h"

namespace lumora {
namespace {

bool IsStorableText(std::string_view text) {
    return IsValidUtf8(text) && text.find('\0') == std::string_view::npos;
}

// A "0x" or "0X" prefix followed by at least one more character selects hexadecimal; "0x" alone
// stays decimal, where from_chars stops at the x and the end check rejects it. Signs, spaces and
// values above 4294967295 fail as well; "0x1F" gives 31.
std::optional<std::uint32_t> ParseDword(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

bool IsRegistryStringType(std::string_view type) {
    return type == "REG_SZ" || type == "REG_EXPAND_SZ";
}

RegistryValue CheckedRegistryValue(const RegistryValue& value) {
    const std::string shownName = DisplayableUtf8(value.name);
    if (!IsStorableText(value.name)) {
        throw Error(ErrorKind::RegistryValueNameInvalid, {shownName});
    }
    if (!IsRegistryStringType(value.type) && value.type != "REG_DWORD") {
        throw Error(ErrorKind::RegistryValueTypeUnknown, {DisplayableUtf8(value.type), shownName});
    }
    if (value.type == "REG_DWORD") {
        const auto number = ParseDword(value.data);
        if (!number) {
            throw Error(ErrorKind::RegistryDwordInvalid, {shownName, DisplayableUtf8(value.data)});
        }
        return {value.name, value.type, std::to_string(*number)};
    }
    if (!IsStorableText(value.data)) {
        throw Error(ErrorKind::RegistryValueTextInvalid, {shownName});
    }
    return value;
}

}  // namespace lumora
