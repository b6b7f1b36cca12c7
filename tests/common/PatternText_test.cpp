/*
 * Checks FillPattern: a field {n} takes the n-th argument, counting from one, and a named field
 * goes to the name filler, which appends its text and returns true when it knows the name.
 * Anything else stays as written.
 */
#include "common/PatternText.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(PatternText, NumberedFieldsFromTheArgumentsOtherFieldsByName) {
    // This filler knows only system, and returning false leaves the field untouched.
    const auto named = [](std::string_view name, std::string& text) {
        if (name != "system") {
            return false;
        }
        text += "no such file";
        return true;
    };
    struct Case {
        const char* pattern;
        const char* filled;
    };
    const Case cases[] = {
        {"{2} before {1}, {1} again", "b before a, a again"},
        {"{3} is missing", " is missing"},  // a gap, never a wrong argument
        {"{system}: {1}", "no such file: a"},
        {"{other} {} {01x} stay", "{other} {} {01x} stay"},
        {"unclosed {1", "unclosed {1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPattern(c.pattern, {"a", "b"}, named), c.filled) << c.pattern;
    }
    EXPECT_EQ(FillPattern("{system}", {}), "{system}");  // without a name filler
}

}  // namespace
}  // namespace lumora
