/*
 * Turns a file path or a picture-list row into what the preview panel shows. PreviewPicture loads
 * the file as the model's work picture at thumbnail detail and draws it over the background.
 * PreviewFile and PreviewEntry choose between that preview and the no-picture image. PreviewEntry
 * then fills in the row's size text from the work picture it has just loaded.
 */
#include "configurator/model/PreviewPanel.h"

#include "configurator/model/EntryRules.h"
#include "configurator/model/InfoLine.h"
#include "configurator/model/Thumbnail.h"
#include "imaging/BmpReader.h"
#include "platform/Files.h"

namespace lumora {

Preview PreviewPicture(LumosetModel& model, const std::string& path, PictureType type,
                       const InfoLineTexts& texts) {
    const std::filesystem::path file = PathFromUtf8(path);
    // Read first: a missing background must not leave the new work picture behind a thumbnail of
    // the previous one.
    std::optional<RasterBitmap> readNow;
    // The background read here is held only for this call; the model's own is left unset.
    if (!model.Background()) {
        readNow = ReadBmp(model.ProgramFile("pics/fon.bmp"));
    }
    const RasterBitmap& background = readNow ? *readNow : *model.Background();
    WorkPicture& work = model.Work();
    work.Load(file, type, ThumbnailDetail);
    Preview preview{DrawThumbnail(background, work), {}};
    preview.infoLine = InfoLine(work.Size(), FileSizeOf(file), texts);
    return preview;
}

RasterBitmap ReadNoPictureImage(const LumosetModel& model) {
    return ReadBmp(model.ProgramFile("not.bmp"));
}

PanelView PreviewFile(LumosetModel& model, const std::string& path, const InfoLineTexts& texts) {
    const PictureType type = PictureTypeOf(path);
    if (type == PictureType::Other) {
        // An unknown type never touches the work picture, and its thumbnail is disabled.
        return {ReadNoPictureImage(model), texts.noPicture, false};
    }
    Preview preview = PreviewPicture(model, path, type, texts);
    return {std::move(preview.thumbnail), std::move(preview.infoLine), true};
}

PanelView PreviewEntry(LumosetModel& model, std::size_t row, const InfoLineTexts& texts) {
    const PictureEntry& entry = model.Pictures().At(row);
    if (!FileExists(PathFromUtf8(entry.path))) {
        // Both nullopts keep the info line and the thumbnail's enabled state as they were.
        return {ReadNoPictureImage(model), std::nullopt, std::nullopt};
    }
    Preview preview = PreviewPicture(model, entry.path, PictureTypeOfText(entry.typeText), texts);
    // This must come after PreviewPicture, since it reads the work picture's size from that load.
    // If the load throws, the size text stays "0".
    CompleteSizeText(model, row);
    return {std::move(preview.thumbnail), std::move(preview.infoLine), true};
}

bool CompleteSizeText(LumosetModel& model, std::size_t row) {
    // Only the "0" placeholder is replaced, so a size text from a list file is never overwritten.
    if (model.Pictures().At(row).sizeText != "0") {
        return false;
    }
    model.Pictures().SetSizeText(row, SizeText(model.Work().Size()));
    return true;
}

}  // namespace lumora
