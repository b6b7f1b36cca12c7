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
TEST(ResolutionItems, TheCurrentOneThenTheFiveSizesWithTheirTexts) {
    std::vector<std::string> texts;
    std::vector<std::optional<PictureSize>> sizes;
    for (const ResolutionItem& item : ResolutionItems()) {
        texts.push_back(ResolutionItemText(item));
        sizes.push_back(item.size);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Текущее", "640x480", "800x600", "1024x768",
                                               "1152x864", "1280x1024"}));
    EXPECT_EQ(sizes, (std::vector<std::optional<PictureSize>>{
                         std::nullopt, PictureSize{640, 480}, PictureSize{800, 600},
                         PictureSize{1024, 768}, PictureSize{1152, 864}, PictureSize{1280, 1024}}));
}

}  // namespace
}  // namespace lumora
