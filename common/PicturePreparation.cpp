/*
 * Turns a picture path into the bitmap path the desktop is given. A "B" placement always composes
 * a new bitmap. Other placements decode a .jpg at full size, use a .bmp as it stands, and map any
 * other file to a .bmp name without opening it. Every generated bitmap goes to a path from
 * FreeBitmapPath, and the announcement receives that path before anything is written there.
 */
#include "common/PicturePreparation.h"

#include <system_error>

#include "common/BestComposition.h"
#include "common/BmpWriter.h"
#include "common/GeneratedBitmap.h"
#include "common/JpegSource.h"
#include "common/PictureType.h"
#include "common/UprightPlacement.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"

namespace lumora {

namespace {

bool PathTaken(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status rather than status, so a dangling link still counts as taken.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The source path without the extension of its file name.
std::string StemOf(const std::string& sourcePath) {
    // Only the extension's size is used, so the stem keeps the source's own case. Example:
    // "pics/Sea.JPG" gives "pics/Sea".
    const std::string extension = UpperExtensionOf(sourcePath);
    return sourcePath.substr(0, sourcePath.size() - extension.size());
}

// BitmapPathFor(source) when nothing is there yet, else the first free "<stem>.lumora[N].bmp":
// a generated bitmap never replaces the source or a file the user owns.
std::string FreeBitmapPath(const std::string& sourcePath) {
    std::string candidate = BitmapPathFor(sourcePath);
    if (!PathTaken(PathFromUtf8(candidate))) {
        return candidate;
    }
    const std::string stem = StemOf(sourcePath);
    // Number 1 gives "<stem>.lumora.bmp"; numbers 2 to 1000 give ".lumora2.bmp" and so on.
    // Example: for "SEA.jpg" with "SEA.bmp" present, "SEA.lumora.bmp" is tried next.
    for (int number = 1; number <= 1000; ++number) {
        candidate = stem + ".lumora" + (number == 1 ? "" : std::to_string(number)) + ".bmp";
        if (!PathTaken(PathFromUtf8(candidate))) {
            return candidate;
        }
    }
    throw Error("Не удаётся выбрать имя для картинки рядом с \"" + sourcePath +
                "\": все имена вида \"" + stem + ".lumora*.bmp\" заняты");
}

// The full-size picture, upright, a row at a time: the decoded picture is never held whole.
void ConvertJpeg(const std::filesystem::path& source, const std::filesystem::path& target) {
    JpegSource jpeg(source);
    jpeg.Start(8);
    const PictureSize upright = jpeg.UprightSize();
    // The bitmap takes the upright size while rows arrive at OutputSize; UprightPlacement uses the
    // orientation to map between the two.
    BmpRowWriter writer(target, upright.width, upright.height, kGeneratedBitmapTag);
    UprightPlacement placement(writer, jpeg.OutputSize(), jpeg.Orientation(), 0, 0);
    // Three bytes a pixel, one decoded row wide.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(jpeg.OutputSize().width) * 3);
    for (std::int32_t y = 0; y < jpeg.OutputSize().height; ++y) {
        jpeg.ReadRow(row.data());
        placement.PushRow(row.data());
    }
    jpeg.Finish();
    placement.Finish();
    // Commit runs only after every row has been pushed and both the decoder and the placement have
    // finished; an exception before this point skips it.
    writer.Commit();
}

}  // namespace

std::string BitmapPathFor(std::string_view sourcePath) {
    // The last three characters, counted in UTF-8 characters rather than bytes.
    std::size_t keep = sourcePath.size();
    for (int characters = 0; characters < 3 && keep > 0; ++characters) {
        // Steps back whole UTF-8 characters, so a multi-byte extension is not cut in half.
        // Example: "a.жпг" gives "a.bmp"; a path of fewer than three characters gives just "bmp".
        keep = Utf8CharacterStartBefore(sourcePath, keep);
    }
    return std::string(sourcePath.substr(0, keep)) + "bmp";
}

PreparedPicture PreparePicture(const std::string& sourcePath, const Placement& placement,
                               std::optional<PictureSize> bestCanvas,
                               const BitmapAnnouncement& announce) {
    const PictureType type = PictureTypeOf(sourcePath);
    // "B" needs a .bmp or .jpg and writes a new bitmap even from a .bmp.
    if (placement.Is(Placement::Kind::Best)) {
        if (type == PictureType::Other) {
            throw Error("Не удаётся вписать картинку \"" + sourcePath +
                        "\": это не файл .bmp или .jpg");
        }
        const std::string bitmapPath = FreeBitmapPath(sourcePath);
        if (announce) {
            announce(bitmapPath);
        }
        ComposeBest(PathFromUtf8(sourcePath), type, bestCanvas, PathFromUtf8(bitmapPath),
                    kGeneratedBitmapTag);
        return {bitmapPath, true};
    }
    if (type == PictureType::Jpeg) {
        const std::string bitmapPath = FreeBitmapPath(sourcePath);
        if (announce) {
            announce(bitmapPath);
        }
        ConvertJpeg(PathFromUtf8(sourcePath), PathFromUtf8(bitmapPath));
        return {bitmapPath, true};
    }
    if (type == PictureType::Bitmap) {
        // A .bmp is not opened and nothing is generated.
        return {sourcePath, false};
    }
    // Any other type is not opened either; the result is only the renamed path, with generated
    // false.
    return {BitmapPathFor(sourcePath), false};
}

}  // namespace lumora
