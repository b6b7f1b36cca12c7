/*
 * SplitLines breaks text at CR LF, at LF or at CR. It keeps blanks and empty lines, and adds no
 * empty line after a final line end.
 */
#include "platform/LineSplitting.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(SplitLines, EveryLineEndIsTakenAndNothingIsTrimmed) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"active=3", {"active=3"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
        {"\r\n", {""}},
        {"  padded  \r\n", {"  padded  "}},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the text, so a failing case full of control characters stays
        // readable.
        EXPECT_EQ(SplitLines(c.text), c.lines) << "text: " << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace lumora
