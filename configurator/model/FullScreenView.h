#pragma once

#include <cstddef>
#include <optional>

#include "configurator/model/DemonstrationLayout.h"
#include "configurator/model/LumosetModel.h"
#include "imaging/BestFit.h"

namespace lumora {

// The full-screen view: the work picture's preview rectangle on a screen of this size (physical
// pixels), the work picture refined to the detail it shows.
Rect PrepareFullScreenView(WorkPicture& work, PictureSize screen);

// The demonstration of the entry at `row`. Nothing (and nothing loaded) when the entry's file does
// not exist. Otherwise loads its picture as the work picture by the entry's type text, at the
// detail its placement shows on the screen, and lays it out by the entry's letter and the target
// resolution. On another monitor than the primary one a «Лучший вид» picture is fitted to that
// monitor, as the rotation composes it for each monitor size. Error naming the file when it cannot
// be read or decoded, before anything is shown.
std::optional<DemonstrationLayout> PrepareDemonstration(LumosetModel& model, std::size_t row,
                                                        PictureSize screen,
                                                        bool primaryScreen = true);

}  // namespace lumora
