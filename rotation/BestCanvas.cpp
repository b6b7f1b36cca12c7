#include "rotation/BestCanvas.h"

#include "common/IntegerText.h"
#include "platform/Error.h"
#include "rotation/DisplayResolution.h"
#include "rotation/Settings.h"

namespace lumora {

std::optional<PictureSize> BestCanvasFor(std::int64_t width, std::int64_t height,
                                         const Registry& registry) {
    if (width <= 0 || height <= 0) {
        const std::optional<std::string> resolution =
            registry.ReadString(RegistryRoot::LocalMachine, kDisplaySettingsKey, "Resolution");
        if (!resolution) {
            return std::nullopt;
        }
        const DisplayResolutionText text = SplitDisplayResolution(*resolution);
        try {
            width = ParseInt32(text.width);
            height = ParseInt32(text.height);
        } catch (const Error&) {
            return std::nullopt;  // an unusable display value: compose at the picture's size
        }
        if (width <= 0 || height <= 0) {
            return std::nullopt;
        }
    }
    CheckPictureSize(width, height, ErrorKind::BestCanvasSizeSubject);
    return PictureSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace lumora
