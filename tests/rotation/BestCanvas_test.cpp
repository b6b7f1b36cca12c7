/*
 * Checks how BestCanvasFor chooses a canvas. It uses the given width and height when both are
 * positive, and otherwise falls back to the display resolution stored in the registry. A missing
 * or unparsable resolution gives std::nullopt, and a canvas too large to allocate throws Error.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/DisplayResolution.h"
#include "platform/Error.h"
#include "rotation/BestCanvas.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

class BestCanvasTest : public test::TempPrefixTest {};

TEST_F(BestCanvasTest, StoredSizeElseDisplayResolutionElseNothing) {
    const auto registry = OpenRegistry();
    const auto setDisplay = [&](std::string_view value) {
        registry->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution", value);
    };
    EXPECT_EQ(BestCanvasFor(800, 600, *registry), (PictureSize{800, 600}));
    // A width of zero is enough to fall back, and the fresh prefix already holds a resolution of
    // 1024 by 768.
    EXPECT_EQ(BestCanvasFor(0, 600, *registry), (PictureSize{1024, 768}));  // a fresh prefix's
    setDisplay("1920,1080");
    EXPECT_EQ(BestCanvasFor(1280, -1, *registry), (PictureSize{1920, 1080}));
    // The unusable values are, in turn: empty, no comma, a non-number, a zero, a negative, and an
    // extra field.
    for (const char* unusable : {"", "1920", "abc,768", "0,768", "1920,-5", "1920,1080,7"}) {
        SCOPED_TRACE(unusable);
        setDisplay(unusable);
        EXPECT_EQ(BestCanvasFor(0, 0, *registry), std::nullopt);
    }
    registry->DeleteValue(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution");
    // A missing value behaves like an unusable one.
    EXPECT_EQ(BestCanvasFor(0, 0, *registry), std::nullopt);

    // A canvas too large to allocate is refused, whichever value gave it.
    EXPECT_THROW(BestCanvasFor(100000, 100000, *registry), Error);
    setDisplay("100000,100000");
    EXPECT_THROW(BestCanvasFor(0, 0, *registry), Error);
}

}  // namespace
}  // namespace lumora
