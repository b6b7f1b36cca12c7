#include "configurator/model/FullScreenView.h"

#include "configurator/model/PreviewRectangle.h"
#include "imaging/PictureType.h"
#include "platform/Files.h"

namespace lumora {

Rect PrepareFullScreenView(WorkPicture& work, PictureSize screen) {
    const Rect rectangle = PreviewRectangle(screen, work.Size());
    work.Refine({rectangle.right - rectangle.left, rectangle.bottom - rectangle.top});
    return rectangle;
}

std::optional<DemonstrationLayout> PrepareDemonstration(LumosetModel& model, std::size_t row,
                                                        PictureSize screen, bool primaryScreen) {
    const PictureEntry& entry = model.Pictures().At(row);
    const std::filesystem::path file = PathFromUtf8(entry.path);
    if (!FileExists(file)) {
        return std::nullopt;
    }
    // The target is "Resolution", the primary monitor's; each other monitor gets its own bitmap.
    const PictureSize target =
        primaryScreen ? PictureSize{model.Target().width, model.Target().height} : screen;
    const auto layOut = [&](PictureSize picture) {
        return LayOutDemonstration(Placement(entry.letter), screen, target, picture);
    };
    WorkPicture& work = model.Work();
    if (!work.Load(file, PictureTypeOfText(entry.typeText),
                   [&](PictureSize picture) { return DetailShown(layOut(picture), picture); })) {
        // Another type: the picture held is shown, in as much detail as its file still gives.
        work.Refine(DetailShown(layOut(work.Size()), work.Size()));
    }
    return layOut(work.Size());
}

}  // namespace lumora
