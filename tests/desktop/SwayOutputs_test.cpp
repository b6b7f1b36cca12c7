// What swaymsg prints about outputs, read into monitors: the sizes in physical pixels whatever the
// scale and the turn, disabled outputs left out, and every malformed answer refused by name.
#include "platform/desktop/SwayOutputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ErrorExpectations.h"
#include "tests/support/MonitorPrinting.h"

namespace lumora {
namespace {

// One output as sway 1.8 prints it, trimmed to what is read and a little more.
std::string Output(const std::string& name, const std::string& rect, const std::string& mode,
                   const std::string& extra = "") {
    // rect and mode are spliced in as raw JSON text, and extra must begin with its own comma.
    // Calls without extra give an object with no "active", "scale" or "transform" key.
    return R"({"id": 3, "type": "output", "name": ")" + name + R"(", "make": "headless",
        "rect": )" +
           rect + R"(, "current_mode": )" + mode + R"(, "focused": false)" + extra + "}";
}

// Sizes come from current_mode, and positions from rect. DP-2's rect is 540x960 at scale 2, while
// its mode is 1080x1920, so its monitor is 1080x1920 at (1920, 0). A flipped-270 mode of 1920x1080
// comes out as 1080x1920. With an empty mode, the rect is scaled: 1280x720 at 1.5 gives 1920x1080.
// In each list the first active output is the one marked true.
TEST(SwayOutputsTest, ReadsActiveOutputsInPhysicalPixels) {
    const std::string landscape =
        Output("HEADLESS-1", R"({"x": 0, "y": 0, "width": 1920, "height": 1080})",
               R"({"width": 1920, "height": 1080, "refresh": 60000})",
               R"(, "active": true, "scale": 1.0, "transform": "normal")");
    struct Case {
        const char* what;
        std::string json;
        std::vector<Monitor> monitors;
    };
    const std::vector<Case> cases = {
        {"one output", "[" + landscape + "]", {{"HEADLESS-1", 0, 0, 1920, 1080, true}}},
        {"scale 2: rect halves, the mode does not",
         "[" + landscape + ", " +
             Output("DP-2", R"({"x": 1920, "y": 0, "width": 540, "height": 960})",
                    R"({"width": 1080, "height": 1920, "refresh": 60000})",
                    R"(, "active": true, "scale": 2.0, "transform": "normal")") +
             "]",
         {{"HEADLESS-1", 0, 0, 1920, 1080, true}, {"DP-2", 1920, 0, 1080, 1920, false}}},
        {"a landscape mode turned to portrait",
         "[" +
             Output("DP-1", R"({"x": -1080, "y": -200, "width": 1080, "height": 1920})",
                    R"({"width": 1920, "height": 1080, "refresh": 60000})",
                    R"(, "active": true, "scale": 1, "transform": "flipped-270")") +
             "]",
         {{"DP-1", -1080, -200, 1080, 1920, true}}},
        {"disabled outputs left out, escapes and no mode",
         "[" +
             Output("HDMI-A-1", R"({"x": 0, "y": 0, "width": 0, "height": 0})", "null",
                    R"(, "active": false)") +
             ", " +
             Output(R"(\u0044P-\u00e9)", R"({"x": 0, "y": 0, "width": 1280, "height": 720})", "{}",
                    R"(, "active": true, "scale": 1.5)") +
             "]",
         {{"DP-\xC3\xA9", 0, 0, 1920, 1080, true}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwayOutputsFromJson(c.json), c.monitors) << c.what;
    }
}

// Each answer is refused twice over: once by the opening shared by every refusal, which names the
// swaymsg command, and once by its own fault.
TEST(SwayOutputsTest, RefusesMalformedOutputNamingTheFault) {
    const std::string rect = R"({"x": 0, "y": 0, "width": 800, "height": 600})";
    const std::string mode = R"({"width": 800, "height": 600})";
    struct Case {
        std::string json;
        const char* named;
    };
    // The cases cover empty and non-JSON text, a list left open, text after the value, a number
    // with a leading zero, and a bad escape. They go on to an object in place of a list, no active
    // output, an empty name, and a fractional or quoted coordinate. The last are a zero size with
    // an empty mode and lists nested 100 deep. Positions count from 1: "Error" fails at position
    // 1.
    const std::vector<Case> cases = {
        {"", "не JSON: ожидалось значение: текст кончился"},
        {"Error: Unable to connect", "не JSON: ожидалось значение в позиции 1"},
        {"[" + Output("A", rect, mode), "не JSON: ожидалось \",\" или \"]\": текст кончился"},
        {"[" + Output("A", rect, mode) + "] []", "лишний текст после значения в позиции"},
        {R"([{"name": "A", "rect": {"x": 01}}])", "не JSON"},
        {R"([{"name": "A\q"}])", "неверная escape-последовательность в позиции 14"},
        {R"({"success": false, "error": "no such output"})", "не список выводов"},
        {"[]", "ни одного включённого вывода"},
        {"[" + Output("A", rect, mode, R"(, "active": false)") + "]",
         "ни одного включённого вывода"},
        {"[" + Output("", rect, mode) + "]", "вывод без имени"},
        {"[" + Output("A", R"({"x": 0.5, "y": 0, "width": 800, "height": 600})", mode) + "]",
         "без \"rect\" из целых x, y, width, height"},
        {"[" + Output("A", R"({"x": "0", "y": 0, "width": 800, "height": 600})", mode) + "]",
         "без \"rect\""},
        {"[" + Output("A", R"({"x": 0, "y": 0, "width": 0, "height": 0})", "{}") + "]",
         "вывод \"A\" без размера"},
        {std::string(100, '[') + std::string(100, ']'), "вложенность глубже 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // ExpectErrorNaming takes one fragment per call, so each input is parsed once for the
        // shared opening and once for the case's own text.
        test::ExpectErrorNaming([&] { SwayOutputsFromJson(c.json); },
                                "Не удаётся узнать мониторы sway: swaymsg -t get_outputs вывел ");
        test::ExpectErrorNaming([&] { SwayOutputsFromJson(c.json); }, c.named);
    }
}

}  // namespace
}  // namespace lumora
