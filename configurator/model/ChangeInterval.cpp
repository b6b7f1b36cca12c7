/*
 * Gives the options dialog its fixed list of minute counts and turns a typed interval into
 * minutes, trimming spaces and tabs and refusing any other text with one range error.
 */
#include "configurator/model/ChangeInterval.h"

#include <array>

#include "platform/Error.h"
#include "platform/IntegerText.h"
#include "rotation/Settings.h"

namespace lumora {

std::span<const std::int32_t> OfferedIntervalMinutes() {
    static constexpr std::array<std::int32_t, 8> kOffered{5, 10, 15, 30, 60, 120, 240, 1440};
    return kOffered;
}

std::int32_t ParseIntervalText(std::string_view text) {
    std::string_view digits = text;
    constexpr std::string_view kBlanks = " \t";
    digits.remove_prefix(std::min(digits.find_first_not_of(kBlanks), digits.size()));
    // On an all-blank text the prefix step has already emptied the view, so find_last_not_of gives
    // npos, npos + 1 wraps to 0, and nothing more is removed.
    digits.remove_suffix(digits.size() - (digits.find_last_not_of(kBlanks) + 1));
    const Error refused(ErrorKind::IntegerOutsideRange,
                        {std::string(text), "1", std::to_string(kLongestIntervalMinutes)});
    std::int32_t minutes = 0;
    try {
        minutes = ParseInt32(digits);
    } catch (const Error&) {
        // A text that is not a number at all gets the same range error as one that is out of
        // range, naming the text as typed.
        throw refused;
    }
    if (minutes < 1 || minutes > kLongestIntervalMinutes) {
        throw refused;
    }
    return minutes;
}

}  // namespace lumora
