#include "logon/ChangeSchedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lumora {
namespace {

using namespace std::chrono_literals;
using Clock = ChangeSchedule::Clock;

const Clock::time_point kStart = Clock::time_point(1'700'000'000s);

// What a runner reads at a wake, and the moment it must then wait for (nothing: no timer).
struct Wake {
    std::chrono::seconds lastChange;  // after kStart
    std::chrono::minutes interval;
    bool paused;
    std::optional<std::chrono::seconds> next;  // after kStart
};

TEST(ChangeSchedule, AnIntervalAfterTheLastChangeUnlessPaused) {
    const std::vector<Wake> wakes = {
        {0s, 10min, false, 600s},   // an interval after the change
        {0s, 5min, false, 300s},    // the interval changed meanwhile
        {150s, 5min, false, 450s},  // another program changed the picture
        {150s, 5min, true, {}},     // paused: no timer
        {150s, 5min, false, 450s},  // resumed: the count went on meanwhile
        {150s, 0min, false, {}},    // no interval: at logon only
        {900s, 1440min, false, 87300s},
    };
    ChangeSchedule schedule;
    for (const Wake& wake : wakes) {
        SCOPED_TRACE(wake.lastChange.count());
        schedule.Update(kStart + wake.lastChange, wake.interval, wake.paused);
        if (wake.next) {
            EXPECT_EQ(schedule.NextChange(), kStart + *wake.next);
        } else {
            EXPECT_EQ(schedule.NextChange(), std::nullopt);
        }
    }
}

// After a suspend (or a pause) the moment is long past: one change is due, and once it was tried
// without changing anything (a failure) the next try waits an interval; a change starts the count
// again.
TEST(ChangeSchedule, AChangeThatFailsIsTriedAgainAnIntervalLater) {
    ChangeSchedule schedule;
    schedule.Update(kStart, 10min, false);
    EXPECT_FALSE(schedule.Due(kStart + 599s));
    const Clock::time_point resumed = kStart + 5h;
    EXPECT_TRUE(schedule.Due(resumed));
    schedule.Tried(resumed);
    schedule.Update(kStart, 10min, false);
    EXPECT_FALSE(schedule.Due(resumed));
    EXPECT_EQ(schedule.NextChange(), resumed + 10min);
    schedule.Update(resumed + 1min, 10min, false);
    EXPECT_EQ(schedule.NextChange(), resumed + 11min);
}

}  // namespace
}  // namespace lumora
