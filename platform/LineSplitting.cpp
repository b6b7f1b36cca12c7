/*
 * Scans for the next CR or LF and cuts a line there; a CR directly followed by LF counts as one
 * line end.
 */
#include "platform/LineSplitting.h"

namespace lumora {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // For "a\r\n\nb" this gives "a", "", "b"; for "a\n" just "a", since the loop stops at the
        // end of the text.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

}  // namespace lumora
