/*
 * Parses a decimal 32-bit integer with std::from_chars, after first removing one leading '+',
 * which from_chars does not accept.
 */
#include "platform/IntegerText.h"

#include <charconv>
#include <string>

#include "platform/Error.h"

namespace lumora {

std::int32_t ParseInt32(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);  // from_chars takes "-" but not "+"
        if (!digits.empty() && digits.front() == '-') {
            digits = text;  // "+-1": let it fail below
        }
    }
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    // Empty text, an overflow such as "2147483648", or trailing characters such as "7x" all throw
    // NotAnInteger.
    if (digits.empty() || error != std::errc{} || stop != end) {
        throw Error(ErrorKind::NotAnInteger, {std::string(text)});
    }
    return value;
}

}  // namespace lumora
