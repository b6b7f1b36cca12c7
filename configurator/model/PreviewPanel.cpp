#include "configurator/model/PreviewPanel.h"

#include "configurator/model/EntryRules.h"
#include "configurator/model/InfoLine.h"
#include "configurator/model/Thumbnail.h"
#include "imaging/BmpReader.h"
#include "platform/Files.h"

namespace lumora {

Preview PreviewPicture(LumosetModel& model, const std::string& path, PictureType type) {
    const std::filesystem::path file = PathFromUtf8(path);
    // Read first: a missing background must not leave the new work picture behind a thumbnail of
    // the previous one.
    std::optional<RasterBitmap> readNow;
    if (!model.Background()) {
        readNow = ReadBmp(model.ProgramFile("pics/fon.bmp"));
    }
    const RasterBitmap& background = readNow ? *readNow : *model.Background();
    WorkPicture& work = model.Work();
    work.Load(file, type, ThumbnailDetail);
    Preview preview{DrawThumbnail(background, work), {}};
    preview.infoLine = InfoLine(work.Size(), FileSizeOf(file));
    return preview;
}

RasterBitmap ReadNoPictureImage(const LumosetModel& model) {
    return ReadBmp(model.ProgramFile("not.bmp"));
}

bool CompleteSizeText(LumosetModel& model, std::size_t row) {
    if (model.Pictures().At(row).sizeText != "0") {
        return false;
    }
    model.Pictures().SetSizeText(row, SizeText(model.Work().Size()));
    return true;
}

}  // namespace lumora
