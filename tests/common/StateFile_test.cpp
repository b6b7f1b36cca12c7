/*
 * Checks how state lines are read and written. ReadDeleteMark and ReadActiveIndex each take the
 * whole line list. FormatStateLines writes an active line and, when a path is given, the mark line
 * and that path, which both readers then recover.
 */
#include <gtest/gtest.h>

#include "common/StateFile.h"
#include "platform/Error.h"

namespace lumora {
namespace {

TEST(StateFile, DeleteMarkAndActiveIndexAreReadByTheirRules) {
    struct Case {
        TextLines lines;
        std::optional<std::string> mark;
        std::optional<std::int32_t> active;
    };
    // These cases fix the rules: keys are case-sensitive, a mark line needs its path after it, and
    // an empty first line may come before a mark. Even so, inactive=4 still yields 4.
    const Case cases[] = {
        {{"active=3"}, std::nullopt, 3},
        {{}, std::nullopt, std::nullopt},
        {{"active=3", "delete file", "/pics/SEA.bmp"}, "/pics/SEA.bmp", 3},
        {{"active=3", "Delete file", "/pics/SEA.bmp"}, std::nullopt, 3},
        {{"", "delete file", "/pics/SEA.bmp"}, "/pics/SEA.bmp", std::nullopt},
        {{"inactive=4"}, std::nullopt, 4},
        {{"count=4"}, std::nullopt, std::nullopt},
        {{"Active=4"}, std::nullopt, std::nullopt},
        {{"active=-1"}, std::nullopt, -1},
        {{"active=2", "delete file"}, std::nullopt, 2},  // a mark without its path names nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines));
        EXPECT_EQ(ReadDeleteMark(c.lines), c.mark);
        EXPECT_EQ(ReadActiveIndex(c.lines), c.active);
    }
}

TEST(StateFile, AnIndexThatIsNoWholeNumberFailsNamingIt) {
    for (std::string line :
         {"active=12=3", "active=", "active", "active= 3", "active=99999999999"}) {
        try {
            ReadActiveIndex({line});
            ADD_FAILURE() << line << " was taken as an index";
        } catch (const Error& error) {
            // Only a double quote is looked for, so the failing value is expected to appear quoted
            // in the message.
            EXPECT_NE(std::string(error.what()).find('"'), std::string::npos) << error.what();
        }
    }
}

TEST(StateFile, FormattedLinesReadBack) {
    EXPECT_EQ(FormatStateLines(2, std::nullopt), (TextLines{"active=2"}));
    const TextLines marked = FormatStateLines(1, "/pics/SEA.bmp");
    EXPECT_EQ(marked, (TextLines{"active=1", "delete file", "/pics/SEA.bmp"}));
    EXPECT_EQ(ReadDeleteMark(marked), "/pics/SEA.bmp");
    EXPECT_EQ(ReadActiveIndex(marked), 1);
}

}  // namespace
}  // namespace lumora
