#include "tests/support/TwoMonitors.h"

#include "common/TextLines.h"
#include "imaging/BmpWriter.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "rotation/GeneratedBitmap.h"
#include "rotation/MonitorBitmaps.h"
#include "rotation/Settings.h"
#include "tests/support/TestPictures.h"

namespace lumora::test {
namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kCyan = 0x00FFFF;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kBlack = 0x000000;

// A bitmap in four quarters of the given colours: top-left, top-right, bottom-left, bottom-right.
void WriteQuarters(const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                   const std::uint32_t (&colours)[4], const BmpReservedBytes& reserved = {}) {
    BmpRowWriter writer(path, width, height, reserved);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t colour =
                colours[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            row[3 * std::size_t(x)] = std::uint8_t(colour);
            row[3 * std::size_t(x) + 1] = std::uint8_t(colour >> 8);
            row[3 * std::size_t(x) + 2] = std::uint8_t(colour >> 16);
        }
        writer.WriteRow(y, row.data());
    }
    writer.Commit();
}

constexpr std::uint32_t kFixture[4] = {kRed, kGreen, kBlue, kWhite};
constexpr std::uint32_t kPrimaryBest[4] = {kYellow, kCyan, kMagenta, kGrey};

// Inside each quarter of each monitor, where a stretched picture shows its quarters' colours
// whatever the scaler does at their edges, with the colours given.
std::vector<ScreenProbe> QuarterCentres(const Monitor& monitor, const std::uint32_t (&colours)[4]) {
    const int left = monitor.x + monitor.width / 4;
    const int right = monitor.x + monitor.width * 3 / 4;
    const int top = monitor.y + monitor.height / 4;
    const int bottom = monitor.y + monitor.height * 3 / 4;
    return {{left, top, colours[0]},
            {right, top, colours[1]},
            {left, bottom, colours[2]},
            {right, bottom, colours[3]}};
}

}  // namespace

std::optional<VirtualDisplay> StartTwoMonitorDisplay(
    const std::vector<std::string>& serverOptions) {
    if (!ProgramAvailable("xrandr")) {
        return std::nullopt;
    }
    auto display = StartVirtualDisplay(kTwoMonitorsWidth, kTwoMonitorsHeight, serverOptions);
    if (!display) {
        return std::nullopt;
    }
    // The landscape monitor takes Xvfb's only output, so that the screen is no monitor of its
    // own; sizes in millimetres as for about 96 dots an inch.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"xrandr", "--setmonitor", "HDMI-1", "90/24x150/40+150+0",
                                   "none"},
          std::vector<std::string>{"xrandr", "--setmonitor", "*DP-1", "150/40x90/24+0+0",
                                   "screen"}}) {
        if (!RunChildProcess(command, std::nullopt, {"DISPLAY=" + display->name}).Succeeded()) {
            return std::nullopt;
        }
    }
    return display;
}

std::vector<TwoMonitorCase> TwoMonitorCases() {
    const Monitor& landscape = kTwoMonitors[0];
    const Monitor& portrait = kTwoMonitors[1];
    std::vector<TwoMonitorCase> cases = {
        // Centred in each monitor: the landscape one's at (71, 42), the portrait one's at
        // (150 + 41, 72); outside the layout's monitors (left of the portrait one, below the
        // landscape one) black.
        {"C",
         "0",
         "0",
         {{71, 42, kRed},
          {78, 42, kGreen},
          {71, 47, kBlue},
          {78, 47, kWhite},
          {70, 42, kBlack},
          {79, 47, kBlack},
          {191, 72, kRed},
          {198, 72, kGreen},
          {191, 77, kBlue},
          {198, 77, kWhite},
          {190, 72, kBlack},
          {191, 71, kBlack},
          {0, 149, kBlack},
          {149, 90, kBlack}}},
        // Tiled from each monitor's top-left corner: the portrait one starts with red at 150,
        // where tiling from the layout's corner would show green.
        {"N",
         "1",
         "0",
         {{0, 0, kRed},
          {4, 0, kGreen},
          {0, 3, kBlue},
          {4, 3, kWhite},
          {8, 6, kRed},
          {149, 89, kWhite},
          {150, 0, kRed},
          {154, 0, kGreen},
          {150, 3, kBlue},
          {157, 5, kWhite},
          {239, 149, kBlue},
          {0, 149, kBlack}}},
        // Stretched to each monitor.
        {"S", "0", "2", {}},
        // «Лучший вид»: each monitor its own bitmap, centred and as large as the monitor.
        {"B", "0", "0", {}},
    };
    for (const Monitor* monitor : {&landscape, &portrait}) {
        for (const ScreenProbe& probe : QuarterCentres(*monitor, kFixture)) {
            cases[2].probes.push_back(probe);
        }
        for (const ScreenProbe& probe :
             QuarterCentres(*monitor, monitor->primary ? kPrimaryBest : kFixture)) {
            cases[3].probes.push_back(probe);
        }
    }
    cases[2].probes.push_back({0, 149, kBlack});
    // The corners too: a bitmap of the monitor's size is shown as it is.
    for (const ScreenProbe& probe : std::vector<ScreenProbe>{{0, 0, kYellow},
                                                             {149, 89, kGrey},
                                                             {150, 0, kRed},
                                                             {239, 149, kWhite},
                                                             {0, 149, kBlack}}) {
        cases[3].probes.push_back(probe);
    }
    return cases;
}

std::filesystem::path WriteTwoMonitorCase(const TwoMonitorCase& c,
                                          const std::filesystem::path& folder) {
    std::filesystem::path picture;
    if (std::string_view(c.letter) == "B") {
        const Monitor& primary = kTwoMonitors[0];
        const Monitor& other = kTwoMonitors[1];
        picture = folder / "best.bmp";
        WriteQuarters(picture, primary.width, primary.height, kPrimaryBest, kGeneratedBitmapTag);
        WriteQuarters(PathFromUtf8(MonitorBitmapPath(PathToUtf8(picture),
                                                     PictureSize{other.width, other.height})),
                      other.width, other.height, kFixture, kGeneratedBitmapTag);
    } else {
        picture = folder / "quarters.bmp";
        WriteQuarters(picture, 8, 6, kFixture);
    }
    WriteDesktopValuesOfTest(picture, c.tile, c.style);
    return picture;
}

void WritePictureEachMonitorRotation(const std::filesystem::path& folder) {
    const std::filesystem::path wide = folder / "wide.bmp", tall = folder / "tall.bmp";
    WriteBmp(wide, SolidBitmap(60, 30, 0, 0, 255));
    WriteBmp(tall, SolidBitmap(30, 60, 255, 0, 0));
    for (const std::filesystem::path& picture : {wide, tall}) {
        std::filesystem::permissions(picture, std::filesystem::perms::others_read,
                                     std::filesystem::perm_options::add);
    }
    auto registry = OpenRegistry();
    const std::string windows = ReadWindowsDirectory(*registry);
    WriteStoredResolution(*registry, kTwoMonitors[0].width, kTwoMonitors[0].height);
    WritePerMonitor(*registry, true);
    SaveTextLines(ScheduleFilePath(windows), {wide.string() + "|S", tall.string() + "|B"});
    SaveTextLines(StateFilePath(windows), {"active=1"});
}

}  // namespace lumora::test
