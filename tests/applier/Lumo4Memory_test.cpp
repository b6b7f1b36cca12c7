// lumo4 itself under an address-space limit: what a picture's header claims must not decide how
// much memory the rotation step takes. The limit shows it without timing anything: a step that
// held the picture whole would fail for want of memory.
#include <gtest/gtest.h>

#include <string>

#include "common/TextLines.h"
#include "imaging/BmpReader.h"
#include "platform/ChildProcess.h"
#include "platform/Registry.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/Settings.h"
#include "tests/support/TempPrefix.h"
#include "tests/support/TestPictures.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Far below the 768 MB a whole 16000 x 16000 picture takes, well above what the program, its
// libraries and its few rows need.
constexpr const char* kAddressSpaceLimit = "--as=209715200";  // 200 MiB

class Lumo4Memory : public test::TempPrefixTest {};

// «Лучший вид» of a 16000 x 16000 run-length bitmap on 1920 x 1080: the canvas is written, its
// 1080 x 1080 rectangle from column 420 holding the picture's blue bottom-left quarter.
TEST_F(Lumo4Memory, BestOfAHugeRunLengthBitmapFitsInTwoHundredMegabytes) {
#ifdef LUMORA_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space";
#endif
    const fs::path source = Work() / "huge.bmp";
    test::WriteQuarterBlueRleBitmap(source, 16000);
    {
        const auto registry = OpenRegistry();
        WriteStoredResolution(*registry, 1920, 1080);
    }
    const fs::path system = WindowsDir() / "System";
    SaveTextLines(system / "LumoraPics.ini", {source.string() + "|B"});
    SaveTextLines(system / "Lumora.ini", {"active=1"});

    const ProcessOutcome run = RunChildProcess(
        {"prlimit", kAddressSpaceLimit, "--", std::string(LUMORA_BIN_DIR) + "/lumo4"});
    ASSERT_TRUE(run.Succeeded()) << "exit " << run.exitCode << ", signal " << run.signal << ": "
                                 << run.errors;

    const RasterBitmap canvas =
        ReadBmp(Prefix() / "bitmaps" / GeneratedBitmapName(source.string()));
    ASSERT_EQ(canvas.Size(), (PictureSize{1920, 1080}));
    struct Probe {
        std::int32_t x, y;
        bool blue;
    };
    for (const Probe& p : {Probe{419, 1079, false}, Probe{420, 1079, true}, Probe{959, 540, true},
                           Probe{960, 1079, false}, Probe{420, 539, false},
                           Probe{1499, 1079, false}, Probe{0, 0, false}}) {
        const std::uint8_t* pixel = canvas.Row(p.y) + 3 * p.x;
        EXPECT_EQ(pixel[0], p.blue ? 255 : 0) << p.x << "," << p.y;
        EXPECT_EQ(pixel[1] + pixel[2], 0) << p.x << "," << p.y;
    }
}

}  // namespace
}  // namespace lumora
