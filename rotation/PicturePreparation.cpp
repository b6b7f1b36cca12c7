#include "rotation/PicturePreparation.h"

#include <algorithm>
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
#include "rotation/MonitorBitmaps.h"

namespace lumora {

namespace {

bool PathTaken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Whether a main bitmap may take the name: nothing there, nor at the names of the bitmaps for
// other monitor sizes that would lie beside it.
bool NameFree(const std::filesystem::path& candidate, std::span<const PictureSize> otherSizes) {
    if (PathTaken(candidate)) {
        return false;
    }
    const std::string main = PathToUtf8(candidate);
    return std::none_of(otherSizes.begin(), otherSizes.end(), [&](PictureSize size) {
        return PathTaken(PathFromUtf8(MonitorBitmapPath(main, size)));
    });
}

// The generated bitmap's name in the folder when nothing is there yet, else the first free
// "<name>.<N>.bmp": a generated bitmap never replaces a file, whoever put it there.
std::filesystem::path FreeBitmapPath(const std::filesystem::path& folder,
                                     const std::string& sourcePath,
                                     std::span<const PictureSize> otherSizes) {
    const std::string name = GeneratedBitmapName(sourcePath);
    std::filesystem::path candidate = folder / PathFromUtf8(name);
    if (NameFree(candidate, otherSizes)) {
        return candidate;
    }
    const std::string stem = name.substr(0, name.size() - 4);
    for (int number = 2; number <= 1000; ++number) {
        candidate = folder / PathFromUtf8(stem + "." + std::to_string(number) + ".bmp");
        if (NameFree(candidate, otherSizes)) {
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

// The distinct monitor sizes the main canvas does not already serve, in the order given.
std::vector<PictureSize> OtherMonitorSizes(std::span<const PictureSize> monitorSizes,
                                           std::optional<PictureSize> canvas) {
    std::vector<PictureSize> others;
    for (const PictureSize size : monitorSizes) {
        if (size.width > 0 && size.height > 0 && size != canvas &&
            std::find(others.begin(), others.end(), size) == others.end()) {
            others.push_back(size);
        }
    }
    return others;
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
                               const BitmapAnnouncement& announce,
                               std::span<const PictureSize> monitorSizes) {
    const PictureType type = PictureTypeOf(sourcePath);
    const bool best = placement.Is(Placement::Kind::Best);
    if (best && type == PictureType::Other) {
        throw Error(ErrorKind::PictureNotFittable, {sourcePath});
    }
    if (!best && type != PictureType::Jpeg) {
        // Nothing is opened: the desktop shows the file as it is spelled.
        return {type == PictureType::Bitmap ? sourcePath : BitmapPathFor(sourcePath), false, {}};
    }
    const auto source = PathFromUtf8(sourcePath);
    const std::vector<PictureSize> otherSizes =
        best ? OtherMonitorSizes(monitorSizes, bestCanvas) : std::vector<PictureSize>{};
    MakeBitmapFolder(bitmapFolder);
    const auto target = FreeBitmapPath(bitmapFolder, sourcePath, otherSizes);
    PreparedPicture prepared{PathToUtf8(target), true, {}};
    std::vector<BestCanvasTarget> canvases{{bestCanvas, target}};
    for (const PictureSize size : otherSizes) {
        prepared.monitorBitmaps.push_back(MonitorBitmapPath(prepared.bitmapPath, size));
        canvases.push_back({size, PathFromUtf8(prepared.monitorBitmaps.back())});
    }
    if (announce) {
        std::vector<std::string> names{prepared.bitmapPath};
        names.insert(names.end(), prepared.monitorBitmaps.begin(), prepared.monitorBitmaps.end());
        announce(names);
    }
    if (best) {
        try {
            ComposeBestOnCanvases(source, type, canvases, kGeneratedBitmapTag);
        } catch (...) {
            // The bitmaps are written one after another: those done before the failure go too.
            for (const BestCanvasTarget& canvas : canvases) {
                DeleteFileQuietly(canvas.target);
            }
            throw;
        }
    } else {
        ConvertJpeg(source, target);
    }
    return prepared;
}

}  // namespace lumora
