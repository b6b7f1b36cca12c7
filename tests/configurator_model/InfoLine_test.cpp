#include "configurator/model/InfoLine.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(InfoLine, SizeRatioAndGroupedFileSize) {
    struct Case {
        PictureSize size;
        std::uint64_t bytes;
        const char* line;
    };
    const Case cases[] = {
        {{1280, 1024}, 1234567, "1280x1024  не стандарт  1.234.567 Байт"},
        {{800, 600}, 98304, "800x600  стандарт  98.304 Байт"},
        {{640, 480}, 0, "640x480  стандарт  0 Байт"},
        {{1024, 768}, 999, "1024x768  стандарт  999 Байт"},
        {{1152, 864}, 1000, "1152x864  стандарт  1.000 Байт"},
        {{1280, 960}, 65536, "1280x960  стандарт  65.536 Байт"},
        {{1600, 1200}, 1048576, "1600x1200  стандарт  1.048.576 Байт"},
        {{1280, 800}, 2147483647, "1280x800  не стандарт  2.147.483.647 Байт"},
        // 2 GiB and more: counted in 64 bits.
        {{4, 3}, 2147483648, "4x3  стандарт  2.147.483.648 Байт"},
        {{3, 4}, 18446744073709551615u, "3x4  не стандарт  18.446.744.073.709.551.615 Байт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(InfoLine(c.size, c.bytes), c.line);
    }
}

// The window gives the texts in its language: patterns with the size and the grouped file size in
// their places, and a separator of its own.
TEST(InfoLine, TextsOfAnotherLanguage) {
    const InfoLineTexts english{"No picture!", "{1}  standard  {2} bytes",
                                "{1}  not standard  {2} bytes", ","};
    EXPECT_EQ(InfoLine({800, 600}, 98304, english), "800x600  standard  98,304 bytes");
    EXPECT_EQ(InfoLine({1280, 800}, 2147483647, english),
              "1280x800  not standard  2,147,483,647 bytes");
    const InfoLineTexts reordered{"", "{2} B, {1} (4:3)", "{2} B, {1}", ""};
    EXPECT_EQ(InfoLine({640, 480}, 1234, reordered), "1234 B, 640x480 (4:3)");
    EXPECT_EQ(InfoLine({641, 480}, 5, reordered), "5 B, 641x480");
}

}  // namespace
}  // namespace lumora
