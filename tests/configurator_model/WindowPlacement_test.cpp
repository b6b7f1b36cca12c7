// Where the main window opens: its own place while it fits there, else wholly on its screen, else
// from the screen's top left corner.
#include "configurator/model/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lumora {

void PrintTo(const WindowPosition& p, std::ostream* out) {
    *out << p.x << "," << p.y;
}

namespace {

TEST(WindowPlacement, EveryCase) {
    struct Case {
        const char* name;
        PictureSize window;
        Rect screen;
        WindowPosition expected;
    };
    const PictureSize main{702, 480};
    const WindowPosition own{190, 118};
    const Case cases[] = {
        {"fits with room to spare", main, {0, 0, 1280, 1024}, {190, 118}},
        {"fits to the pixel", main, {0, 0, 892, 598}, {190, 118}},
        {"one pixel too narrow", main, {0, 0, 891, 598}, {189, 118}},
        {"one pixel too low", main, {0, 0, 892, 597}, {190, 117}},
        {"too narrow and too low", main, {0, 0, 731, 585}, {29, 105}},
        {"exactly the screen's size", main, {0, 0, 702, 480}, {0, 0}},
        {"wider than the screen", main, {0, 0, 640, 512}, {0, 32}},
        {"higher than the screen", main, {0, 0, 1024, 400}, {190, 0}},
        {"larger than the screen", main, {0, 0, 427, 341}, {0, 0}},
        // A screen not at the origin: a panel above, a screen of a monitor beside another.
        {"below a panel it clears", main, {0, 24, 1280, 1024}, {190, 118}},
        {"below a panel on a low screen", main, {0, 24, 1024, 590}, {190, 110}},
        {"a screen to the right", main, {1280, 0, 2560, 1024}, {1280, 118}},
        {"a larger screen to the right", {702, 480}, {1280, 200, 1920, 600}, {1280, 200}},
        {"a screen to the left", main, {-1024, 0, 0, 768}, {-702, 118}},
        {"frame included", {710, 506}, {0, 0, 853, 683}, {143, 118}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceWindow(c.window, own, c.screen), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace lumora
