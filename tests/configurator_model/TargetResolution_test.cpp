/*
 * Checks that ResolutionItems yields, in order, one item without a size followed by eleven fixed
 * sizes, and that ResolutionItemText labels each item.
 */
#include "configurator/model/TargetResolution.h"
#include "platform/DisplayResolution.h"

#include <gtest/gtest.h>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

// The items are values: the dialog shows their texts and hands back the item itself.
TEST(ResolutionItems, TheCurrentOneThenTheFiveSizesThenTodaysScreensWithTheirTexts) {
    // texts and sizes are filled side by side, so index i in both describes the same item.
    std::vector<std::string> texts;
    std::vector<std::optional<PictureSize>> sizes;
    for (const ResolutionItem& item : ResolutionItems()) {
        texts.push_back(ResolutionItemText(item));
        sizes.push_back(item.size);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Текущее", "640x480", "800x600", "1024x768", "1152x864",
                                        "1280x1024", "1366x768", "1920x1080", "2560x1440",
                                        "3840x2160", "1920x1200", "2560x1600"}));
    // Equal lengths keep the indices aligned, so sizes[5] matches the sixth text, "1280x1024".
    EXPECT_EQ(sizes.size(), texts.size());
    // The first item holds no size, and its text is the only one not written as WxH.
    EXPECT_EQ(sizes.front(), std::nullopt);
    EXPECT_EQ(sizes[5], (PictureSize{1280, 1024}));
    EXPECT_EQ(sizes[9], (PictureSize{3840, 2160}));
}

}  // namespace
}  // namespace lumora
