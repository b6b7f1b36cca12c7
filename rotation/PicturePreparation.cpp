#include "rotation/PicturePreparation.h"

#include <system_error>

#include "imaging/BestComposition.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegSource.h"
#include "imaging/PictureType.h"
#include "imaging/UprightPlacement.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/QuotedPath.h"
#include "platform/TextEncoding.h"
#include "rotation/GeneratedBitmap.h"

namespace lumora {

namespace {

bool PathTaken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The generated bitmap's name in the folder when nothing is there yet, else the first free
// "<name>.<N>.bmp": a generated bitmap never replaces a file, whoever put it there.
std::filesystem::path FreeBitmapPath(const std::filesystem::path& folder,
                                     const std::string& sourcePath) {
    const std::string name = GeneratedBitmapName(sourcePath);
    std::filesystem::path candidate = folder / PathFromUtf8(name);
    if (!PathTaken(candidate)) {
        return candidate;
    }
    const std::string stem = name.substr(0, name.size() - 4);
    for (int number = 2; number <= 1000; ++number) {
        candidate = folder / PathFromUtf8(stem + "." + std::to_string(number) + ".bmp");
        if (!PathTaken(candidate)) {
            return candidate;
        }
    }
    throw Error(ErrorKind::BitmapNamesExhausted, {sourcePath, ShownPath(folder), stem});
}

// The folder exists before the name is announced: a folder that cannot be made is reported with
// nothing written or announced.
void MakeBitmapFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw Error(ErrorKind::FolderCreateFailed, {ShownPath(folder)}, error);
    }
}

// The full-size picture, upright, a row at a time: the decoded picture is never held whole.
void ConvertJpeg(const std::filesystem::path& source, const std::filesystem::path& target) {
    JpegSource jpeg(source);
    jpeg.Start(8);
    const PictureSize upright = jpeg.UprightSize();
    BmpRowWriter writer(target, upright.width, upright.height, kGeneratedBitmapTag);
    UprightPlacement placement(writer, jpeg.OutputSize(), jpeg.Orientation(), 0, 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(jpeg.OutputSize().width) * 3);
    for (std::int32_t y = 0; y < jpeg.OutputSize().height; ++y) {
        jpeg.ReadRow(row.data());
        placement.PushRow(row.data());
    }
    jpeg.Finish();
    placement.Finish();
    writer.Commit();
}

}  // namespace

std::string BitmapPathFor(std::string_view sourcePath) {
    // The last three characters, counted in UTF-8 characters rather than bytes.
    std::size_t keep = sourcePath.size();
    for (int characters = 0; characters < 3 && keep > 0; ++characters) {
        keep = Utf8CharacterStartBefore(sourcePath, keep);
    }
    return std::string(sourcePath.substr(0, keep)) + "bmp";
}

PreparedPicture PreparePicture(const std::string& sourcePath, const Placement& placement,
                               std::optional<PictureSize> bestCanvas,
                               const std::filesystem::path& bitmapFolder,
                               const BitmapAnnouncement& announce) {
    const PictureType type = PictureTypeOf(sourcePath);
    const bool best = placement.Is(Placement::Kind::Best);
    if (best && type == PictureType::Other) {
        throw Error(ErrorKind::PictureNotFittable, {sourcePath});
    }
    if (!best && type != PictureType::Jpeg) {
        // Nothing is opened: the desktop shows the file as it is spelled.
        return {type == PictureType::Bitmap ? sourcePath : BitmapPathFor(sourcePath), false};
    }
    const auto source = PathFromUtf8(sourcePath);
    MakeBitmapFolder(bitmapFolder);
    const auto target = FreeBitmapPath(bitmapFolder, sourcePath);
    const std::string bitmapPath = PathToUtf8(target);
    if (announce) {
        announce(bitmapPath);
    }
    if (best) {
        ComposeBest(source, type, bestCanvas, target, kGeneratedBitmapTag);
    } else {
        ConvertJpeg(source, target);
    }
    return {bitmapPath, true};
}

}  // namespace lumora
