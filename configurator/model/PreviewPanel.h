#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "configurator/model/InfoLine.h"
#include "configurator/model/LumosetModel.h"
#include "imaging/PictureType.h"
#include "imaging/RasterBitmap.h"

namespace lumora {

// What the preview panel shows after a picture was loaded.
struct Preview {
    RasterBitmap thumbnail;
    std::string infoLine;
};

// Loads the picture file as the work picture by its type (another type
// keeps the picture held) at the detail the thumbnail needs, and draws the thumbnail and the info
// line with the file's size, in the texts given. Error naming the file when it cannot be read or
// decoded, or when the background picture is missing; the work picture held then stays.
Preview PreviewPicture(LumosetModel& model, const std::string& path, PictureType type,
                       const InfoLineTexts& texts = {});

// The no-picture image "not.bmp", one of the program's own files (OwnFile), wherever the program
// was started from. Error naming the file.
RasterBitmap ReadNoPictureImage(const LumosetModel& model);

// What the preview panel is to show: the thumbnail's picture, and the info line and whether the
// thumbnail answers clicks where they change.
struct PanelView {
    RasterBitmap thumbnail;
    std::optional<std::string> infoLine;   // nothing: as it was
    std::optional<bool> thumbnailEnabled;  // nothing: as it was
};

// The current file of the file list. One that is not a .bmp or .jpg, or no file, shows the
// no-picture image, "Нет картинки!" and a thumbnail that ignores clicks; a picture its preview.
// Errors as PreviewPicture and ReadNoPictureImage: the panel stays as it was. The info line is
// made of the texts given (the window's language).
PanelView PreviewFile(LumosetModel& model, const std::string& path,
                      const InfoLineTexts& texts = {});
// An entry of the picture list. One whose file has gone shows the no-picture image, the info line
// as it was; another its preview by its type text, and its size text completed (CompleteSizeText).
PanelView PreviewEntry(LumosetModel& model, std::size_t row, const InfoLineTexts& texts = {});

// An entry whose size text is "0" gets the work picture's size ("800x600"); any other size text
// stays. True when it was completed.
bool CompleteSizeText(LumosetModel& model, std::size_t row);

}  // namespace lumora
