#pragma once

#include <string>

namespace lumora::test {

// Where a GUI test executable shows its windows: on the offscreen platform, or, when CTest sets
// LUMORA_TEST_X11=openbox, on an X desktop of the test's own, a 1280 x 1024 Xvfb screen managed by
// openbox; LUMORA_TEST_X11=openbox-two-monitors, a 1624 x 900 one split into a 1024 x 768 primary
// monitor and a 600 x 900 portrait one right of it.
enum class GuiPlatform { Offscreen, Openbox, OpenboxTwoMonitors };
GuiPlatform WantedPlatform();

// The X display the windows are on (":N"); empty on the offscreen platform, and when the X
// desktop asked for could not be started.
const std::string& TestDisplayName();

}  // namespace lumora::test

// Skips the test when the X desktop CTest asked for is not there (Xvfb or openbox not installed);
// from a fixture's SetUp, the test body is then passed over too.
#define LUMORA_SKIP_WITHOUT_WANTED_DESKTOP()                                              \
    do {                                                                                  \
        if (::lumora::test::WantedPlatform() != ::lumora::test::GuiPlatform::Offscreen && \
            ::lumora::test::TestDisplayName().empty()) {                                  \
            GTEST_SKIP() << "Xvfb or openbox is not installed";                           \
        }                                                                                 \
    } while (false)
