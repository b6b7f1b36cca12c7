/*
 * Checks the interval parser against the offered choices and typed text: whole minutes from 1 to
 * kLongestIntervalMinutes, with surrounding whitespace and a leading plus allowed, and every other
 * text refused with one range error naming the text and both bounds.
 */
#include "configurator/model/ChangeInterval.h"

#include <gtest/gtest.h>

#include "rotation/Settings.h"
#include "tests/support/ErrorExpectations.h"

namespace lumora {
namespace {

TEST(ChangeInterval, OffersCountsInTheRangeAndTheDefaultAmongThem) {
    const auto offered = OfferedIntervalMinutes();
    ASSERT_FALSE(offered.empty());
    for (const std::int32_t minutes : offered) {
        // Each offered count must survive a round trip through its decimal text.
        EXPECT_EQ(ParseIntervalText(std::to_string(minutes)), minutes);
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), kDefaultIntervalMinutes), offered.end());
}

TEST(ChangeInterval, TypedCountsAreWholeMinutesFromOneToADay) {
    for (const auto& [text, minutes] : std::vector<std::pair<std::string, std::int32_t>>{
             {"1", 1}, {"7", 7}, {" 45 ", 45}, {"\t90", 90}, {"1440", 1440}, {"+20", 20}}) {
        EXPECT_EQ(ParseIntervalText(text), minutes) << text;
    }
    for (const std::string text :
         {"", " ", "0", "-5", "1441", "99999999999", "ten", "5 минут", "1.5", "1e3", "0x10"}) {
        // Empty, non-numeric and overflowing texts are reported as out of range too, not as a
        // different kind of error.
        test::ExpectError([&] { ParseIntervalText(text); }, ErrorKind::IntegerOutsideRange,
                          {text, "1", std::to_string(kLongestIntervalMinutes)});
    }
}

}  // namespace
}  // namespace lumora
