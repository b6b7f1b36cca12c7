/*
 * Fills a text pattern in one left-to-right pass: numbered fields take arguments, other fields go
 * to the callback, and text outside braces is copied unchanged.
 */
#include "common/PatternText.h"

namespace lumora {

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& arguments,
                        const NamedField& named) {
    std::string text;
    text.reserve(pattern.size() + 64);
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close =
            open == std::string_view::npos ? open : pattern.find('}', open + 1);
        // With no '{', or no '}' after it, the rest of the pattern is copied as it is, a lone '{'
        // included.
        if (close == std::string_view::npos) {
            text.append(pattern.substr(at));
            break;
        }
        text.append(pattern.substr(at, open - at));
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::size_t index = std::stoul(std::string(name));
            // "{0}", and an index past the arguments, append nothing; with one argument, "{2}"
            // leaves a gap.
            if (index >= 1 && index <= arguments.size()) {
                text += arguments[index - 1];
            }
        } else if (!named || !named(name, text)) {
            // Reached for "{}", when there is no callback, or when the callback returns false: the
            // braces and name are copied back.
            text.append(pattern.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return text;
}

}  // namespace lumora
