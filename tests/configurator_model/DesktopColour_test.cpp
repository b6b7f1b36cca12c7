/*
 * Tests how the desktop colour is read. Three space-separated decimal components from 0 to 255
 * give that colour, and any other text falls back to teal (0, 128, 128). This holds both when the
 * text is parsed directly and when it is taken from the registry's Background value.
 */
#include "configurator/model/DesktopColour.h"

#include <gtest/gtest.h>

#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

TEST(DesktopColour, RedGreenBlueInDecimalElseTheDefault) {
    const DesktopColour teal{0, 128, 128};
    struct Case {
        const char* text;
        DesktopColour colour;
    };
    const Case cases[] = {
        {"58 110 165", {58, 110, 165}},
        {"0 0 0", {0, 0, 0}},
        {"255 255 255", {255, 255, 255}},
        {" 1  2 3 ", {1, 2, 3}},
        {"", teal},
        {"1 2", teal},
        {"1 2 3 4", teal},
        {"256 0 0", teal},
        {"-1 0 0", teal},
        {"1,2,3", teal},
        {"0x10 0 0", teal},
        {"1000 0 0", teal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDesktopColour(c.text), c.colour);
    }
}

class DesktopColourInRegistry : public test::TempPrefixTest {};

// Checks the default before the colours key exists at all, then that a written value replaces it.
TEST_F(DesktopColourInRegistry, MissingValueGivesTheDefault) {
    const auto registry = OpenRegistry();
    EXPECT_EQ(ReadDesktopColour(*registry), (DesktopColour{0, 128, 128}));
    registry->CreateKey(RegistryRoot::CurrentUser, kColoursKey);
    registry->WriteString(RegistryRoot::CurrentUser, kColoursKey, "Background", "10 20 30");
    EXPECT_EQ(ReadDesktopColour(*registry), (DesktopColour{10, 20, 30}));
}

}  // namespace
}  // namespace lumora
