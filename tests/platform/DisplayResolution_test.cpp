/*
 * Tests the display resolution helpers against a registry in a temporary prefix. Writing stores
 * the text "width,height" under the display settings key, and reading parses it back into two
 * integers. A faulty or missing value throws an Error that names the value or the key, and
 * UsableDisplayResolution then gives nullopt instead of throwing. Each case sets its own text
 * through the fixture's string write.
 */
#include "platform/DisplayResolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <tuple>

#include "messages/UserMessages.h"
#include "platform/Error.h"
#include "tests/support/TempPrefix.h"

namespace lumora {
namespace {

class DisplayResolutionTest : public test::TempPrefixTest {
protected:
    void SetDisplayValue(std::string_view text) {
        registry_->WriteString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution", text);
    }

    // Initialized after the TempPrefixTest base has been constructed, since the language builds
    // bases before members.
    std::unique_ptr<Registry> registry_ = OpenRegistry();
};

TEST_F(DisplayResolutionTest, WrittenAsWidthCommaHeightAndReadBack) {
    EXPECT_EQ(registry_->ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution"),
              "1024,768");  // a fresh prefix's
    // The key is deleted first, so the write below must create the key itself.
    registry_->DeleteKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    WriteDisplayResolution(*registry_, {1920, 1080});
    EXPECT_EQ(registry_->ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution"),
              "1920,1080");
    // Once the value parses, UsableDisplayResolution returns the same pair as a DisplayResolution.
    EXPECT_EQ(UsableDisplayResolution(*registry_), (DisplayResolution{1920, 1080}));
}

TEST_F(DisplayResolutionTest, ReadsWidthAndHeightOfTheDisplayValue) {
    for (const auto& [text, width, height] :
         {std::tuple{"1024,768", 1024, 768}, {"800,600", 800, 600}, {"1920,1080", 1920, 1080}}) {
        SetDisplayValue(text);
        std::int32_t readWidth = 0;
        std::int32_t readHeight = 0;
        // The result comes back through the two out-parameters, not as a return value.
        ReadDisplayResolution(*registry_, readWidth, readHeight);
        EXPECT_EQ(readWidth, width);
        EXPECT_EQ(readHeight, height);
    }
}

// The width is stored before the height is looked at; the error names the value and its bad part.
TEST_F(DisplayResolutionTest, FaultyValueFailsNamingItAndKeepsWhatWasStoredBefore) {
    struct Case {
        const char* name;
        std::optional<const char*> value;  // nothing: the value is missing
        bool deleteKey;
        std::int32_t width;
        std::int32_t height;
        const char* named;
    };
    // The expected outputs trace the partial store. For "1024,abc" the width becomes 1024 and the
    // height keeps 9. For "1,2,3" the split is at the first comma, so the width is 1 and the
    // height "2,3" fails. The named part is the quoted value text, the quoted value name when the
    // value is missing, or the key path when the key is gone.
    const Case cases[] = {
        {"no comma", "1024x768", false, 7, 9, "\"1024x768\""},
        {"empty width", ",768", false, 7, 9, "\",768\""},
        {"faulty height", "1024,abc", false, 1024, 9, "\"1024,abc\""},
        {"empty height", "1024,", false, 1024, 9, "\"1024,\""},
        {"split at the first comma", "1,2,3", false, 1, 9, "\"1,2,3\""},
        {"value missing", std::nullopt, false, 7, 9, "\"Resolution\""},
        {"key missing", std::nullopt, true, 7, 9, "Display\\Settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value) {
            SetDisplayValue(*c.value);
        } else {
            registry_->DeleteValue(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution");
        }
        if (c.deleteKey) {
            registry_->DeleteKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
        }
        // The sentinels 7 and 9 show which of the two outputs a failing read touched.
        std::int32_t width = 7;
        std::int32_t height = 9;
        try {
            ReadDisplayResolution(*registry_, width, height);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(UserText(error).find(c.named), std::string::npos) << UserText(error);
        }
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Every faulty state makes the resolution unusable rather than raising an error.
        EXPECT_EQ(UsableDisplayResolution(*registry_), std::nullopt);
        // Restores the key after a case that deleted it, so that a following case can write into
        // it again.
        registry_->CreateKey(RegistryRoot::LocalMachine, kDisplaySettingsKey);
    }
}

}  // namespace
}  // namespace lumora
