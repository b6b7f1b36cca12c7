#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TextLines.h"
#include "configurator/model/ListFile.h"
#include "configurator/model/TargetResolution.h"
#include "fuzz/FixedRegistry.h"
#include "fuzz/ScratchFile.h"
#include "imaging/AreaResampler.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpResampling.h"
#include "imaging/BmpSource.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegHeaderReader.h"
#include "imaging/JpegSource.h"
#include "platform/DisplayResolution.h"
#include "platform/Error.h"
#include "platform/TextEncoding.h"
#include "platform/desktop/JsonText.h"
#include "platform/desktop/SwayOutputs.h"
#include "rotation/BestCanvas.h"
#include "rotation/DeletableMark.h"
#include "rotation/ScheduleLine.h"
#include "rotation/Settings.h"
#include "rotation/StateFile.h"
#include "tools/lumoreg/RegFile.h"

namespace lumora::fuzz {

namespace {

void Expect(bool promise, const std::string& what) {
    if (!promise) {
        throw std::logic_error(what);
    }
}

const std::filesystem::path& InputFile(std::string_view bytes) {
    static ScratchFile file("input");
    return file.Write(bytes);
}

// --- pictures ---

// Pictures that a header declares larger than this are only measured, not decoded: a few bytes of
// RLE or progressive JPEG may rightly ask for the largest picture we take (close to 1 GB), and
// filling that for such inputs slowed the BMP decode target down eightfold. Larger pictures run
// the same code with larger numbers; their headers are still fuzzed by the size targets.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 20;

bool TooLargeToDecode(PictureSize size) {
    return std::int64_t{size.width} * size.height > kMaxDecodedPixels;
}

void CheckBmpSize(std::string_view bytes) {
    ReadBmpSize(InputFile(bytes));
}

// The picture scaled to `target`, rows in any order.
template <class Scale>
RasterBitmap Scaled(PictureSize target, Scale scale) {
    RasterBitmap scaled(target.width, target.height);
    scale(target, [&scaled](std::int32_t y, const std::uint8_t* bgr) {
        std::copy(bgr, bgr + scaled.RowBytes(), scaled.Row(y));
    });
    return scaled;
}

bool SamePixels(const RasterBitmap& a, const RasterBitmap& b) {
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        if (!std::equal(a.Row(y), a.Row(y) + a.RowBytes(), b.Row(y))) {
            return false;
        }
    }
    return a.Size() == b.Size();
}

// A bitmap that decodes has the size its header alone gives; decoded a band at a time in its
// file's row order and scaled as the rows come, as «Лучший вид» and the work picture read it, it
// gives the pixels of the whole picture scaled at once: shrunk strongly (rows summed as they come)
// and grown.
void CheckBmpDecode(std::string_view bytes) {
    const auto& path = InputFile(bytes);
    const PictureSize size = ReadBmpSize(path);
    if (TooLargeToDecode(size)) {
        return;
    }
    const RasterBitmap bitmap = ReadBmp(path);
    Expect(size == bitmap.Size(), "ReadBmpSize disagrees with ReadBmp");
    for (const PictureSize target :
         {PictureSize{(size.width + 2) / 3, (size.height + 4) / 5},
          PictureSize{std::min(size.width + 1, 97), std::min(size.height * 2, 61)}}) {
        const RasterBitmap banded = Scaled(target, [&](PictureSize to, const auto& sink) {
            BmpSource source(path);
            ResampleBmp(source, to, sink);
        });
        const RasterBitmap whole = Scaled(target, [&](PictureSize to, const auto& sink) {
            AreaResampler::ResampleBitmap(bitmap, to, sink);
        });
        Expect(SamePixels(banded, whole), "a banded bitmap decode disagrees with the whole one");
    }
}

// The size a fresh decoder reads, or nothing when it refuses the file.
template <class Read>
std::optional<PictureSize> SizeOrRefusal(Read read) {
    try {
        return read();
    } catch (const Error&) {
        return std::nullopt;
    }
}

// One reader for every input, as a bulk add keeps one decoder: whatever the inputs before it left
// behind, it must read each file as a fresh decoder does.
void CheckJpegSize(std::string_view bytes) {
    static JpegHeaderReader kept;
    const auto& path = InputFile(bytes);
    const auto fresh = SizeOrRefusal([&] { return ReadJpegSize(path); });
    const auto reused = SizeOrRefusal([&] { return kept.UprightSizeOf(path); });
    Expect(fresh == reused, "a reused JPEG decoder disagrees with a fresh one");
}

// Decodes at every scale the programs use (8/8 for conversion, 1/8, 2/8 and 4/8 for "Лучший
// вид"), asking for the reduced sizes first as the composition does.
void CheckJpegDecode(std::string_view bytes) {
    const auto& path = InputFile(bytes);
    for (const int scale : {8, 4, 2, 1}) {
        JpegSource jpeg(path);
        if (TooLargeToDecode(jpeg.StoredSize())) {
            return;
        }
        for (const int probe : {1, 2, 4}) {
            jpeg.ScaledSize(probe);
        }
        const PictureSize expected = jpeg.ScaledSize(scale);
        jpeg.Start(scale);
        const PictureSize size = jpeg.OutputSize();
        Expect(size == expected, "JpegSource::OutputSize disagrees with ScaledSize");
        std::vector<std::uint8_t> row(static_cast<std::size_t>(size.width) * 3);
        for (std::int32_t y = 0; y < size.height; ++y) {
            jpeg.ReadRow(row.data());
        }
        jpeg.Finish();
    }
}

// --- text files ---

void ExpectWellFormedLines(const TextLines& lines) {
    for (const auto& line : lines) {
        Expect(IsValidUtf8(line), "a loaded line is not UTF-8");
        Expect(line.find_first_of("\r\n") == std::string::npos, "a loaded line holds a line end");
    }
}

// Whatever loads, saves and loads again unchanged; and the encodings keep their promises.
void CheckTextLines(std::string_view bytes) {
    const TextLines lines = LoadTextLines(InputFile(bytes));
    ExpectWellFormedLines(lines);
    static ScratchFile saved("saved");
    SaveTextLines(saved.Path(), lines);
    Expect(LoadTextLines(saved.Path()) == lines, "SaveTextLines does not read back the same");

    Expect(Utf8ToWindows1251(Windows1251ToUtf8(bytes)) == std::string(bytes),
           "Windows-1251 does not survive a round trip");
    Expect(IsValidUtf8(DisplayableUtf8(bytes)), "DisplayableUtf8 gives text that is not UTF-8");
    if (const auto utf8 = Utf16LeToUtf8(bytes)) {
        Expect(IsValidUtf8(*utf8), "Utf16LeToUtf8 gives text that is not UTF-8");
        Expect(Utf8ToUtf16Le(*utf8) == bytes, "UTF-16LE does not survive a round trip");
    }
}

// The state file as the applier and the configurator read it, and written back as they do.
void CheckStateFile(std::string_view bytes) {
    const TextLines lines = LoadTextLines(InputFile(bytes));
    const std::optional<std::string> mark = ReadDeleteMark(lines);
    if (mark) {
        IsDeletableMark(*mark);
    }
    const std::vector<std::string> pending = ReadPendingBitmaps(lines);
    const std::optional<std::int32_t> active = ReadActiveIndex(lines);
    if (active) {
        const TextLines written = FormatStateLines(*active, mark, pending);
        Expect(ReadActiveIndex(written) == active, "the active line does not read back");
        Expect(ReadDeleteMark(written) == mark, "the delete mark does not read back");
        Expect(ReadPendingBitmaps(written) == pending, "the pending bitmaps do not read back");
    }
}

// Every line of a schedule file, and the path of each written back into a line.
void CheckScheduleFile(std::string_view bytes) {
    for (const auto& line : LoadTextLines(InputFile(bytes))) {
        const ScheduleEntry entry = ParseScheduleLine(line);
        Expect(std::string_view(line).starts_with(entry.path), "the path is not the line's start");
        Expect(std::string_view(line).ends_with(entry.letter), "the letter is not the line's end");
        if (!entry.letter.empty()) {
            const ScheduleEntry again = ParseScheduleLine(FormatScheduleLine(entry.path, "C"));
            Expect(again.path == entry.path && again.letter == "C",
                   "a schedule line does not read back");
        }
    }
}

// A list file as «Загрузить» reads it; every entry it gives is written back into a line that gives
// the same path and size text.
void CheckListFile(std::string_view bytes) {
    for (const PictureEntry& entry : LoadListFile(InputFile(bytes))) {
        Expect(entry.path.find('|') == std::string::npos, "a loaded path holds \"|\"");
        const std::optional<PictureEntry> again = ParseListFileLine(ListFileLine(entry));
        Expect(again && again->path == entry.path && again->sizeText == entry.sizeText,
               "a list file line does not read back");
    }
}

// --- registry ---

void CheckRegFile(std::string_view bytes) {
    for (const auto& change : ParseRegFile(bytes, "fuzz.reg")) {
        Expect(IsValidUtf8(change.key) && IsValidUtf8(change.value.name) &&
                   IsValidUtf8(change.value.data),
               "a parsed change holds text that is not UTF-8");
    }
}

// "Resolution1", then after the first zero byte "Resolution2" (missing without one).
void CheckStoredResolution(std::string_view bytes) {
    FixedRegistry registry;
    const auto zero = bytes.find('\0');
    registry.Set(RegistryRoot::LocalMachine, std::string(kLumoraKey),
                 std::string(kStoredWidthValue), std::string(bytes.substr(0, zero)));
    if (zero != std::string_view::npos) {
        registry.Set(RegistryRoot::LocalMachine, std::string(kLumoraKey),
                     std::string(kStoredHeightValue), std::string(bytes.substr(zero + 1)));
    }
    ReadStoredResolution(registry);
}

// The display value as the configurator reads it and as the applier reads it for "Лучший вид".
void CheckDisplayResolution(std::string_view bytes) {
    FixedRegistry registry;
    registry.Set(RegistryRoot::LocalMachine, std::string(kDisplaySettingsKey),
                 std::string(kResolutionValue), std::string(bytes));
    const std::optional<PictureSize> canvas = BestCanvasFor(0, 0, registry);
    TargetResolution target;
    ReadDisplayResolution(registry, target.width, target.height);
    Expect(!canvas || (canvas->width == target.width && canvas->height == target.height),
           "the applier and the configurator read the display value differently");
}

// --- the desktop ---

// swaymsg's outputs as lumo4 reads the session's monitors from them: any text is one JSON value
// or refused with where and why, and a value is read as sway's outputs or refused in turn.
void CheckJsonText(std::string_view bytes) {
    std::optional<Error> problem;
    const std::optional<JsonValue> value = ParseJson(bytes, problem);
    Expect(value.has_value() != problem.has_value(),
           "a text is both taken and refused, or neither");
    if (problem) {
        throw *problem;
    }
    for (const Monitor& monitor : SwayOutputsFromJson(bytes)) {
        Expect(monitor.width > 0 && monitor.height > 0, "a monitor without a size");
    }
}

constexpr std::array kTargets{
    FuzzTarget{"bmp_size", CheckBmpSize},
    FuzzTarget{"bmp_decode", CheckBmpDecode},
    FuzzTarget{"jpeg_size", CheckJpegSize},
    FuzzTarget{"jpeg_decode", CheckJpegDecode},
    FuzzTarget{"text_lines", CheckTextLines},
    FuzzTarget{"state_file", CheckStateFile},
    FuzzTarget{"schedule_file", CheckScheduleFile},
    FuzzTarget{"list_file", CheckListFile},
    FuzzTarget{"reg_file", CheckRegFile},
    FuzzTarget{"stored_resolution", CheckStoredResolution},
    FuzzTarget{"display_resolution", CheckDisplayResolution},
    FuzzTarget{"json_text", CheckJsonText},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
    return kTargets;
}

const FuzzTarget& FindFuzzTarget(std::string_view name) {
    for (const auto& target : kTargets) {
        if (target.name == name) {
            return target;
        }
    }
    throw std::logic_error("no fuzz target is named " + std::string(name));
}

}  // namespace lumora::fuzz
