#pragma once

#include <vector>

#include "imaging/PictureSize.h"
#include "platform/desktop/Monitor.h"

namespace lumora {

// Their sizes, in their order.
std::vector<PictureSize> SizesOf(const std::vector<Monitor>& monitors);

// The order in which the monitors take a step's pictures, one each: the primary first, then left
// to right, top to bottom. Every reader of the pictures a step chose sorts the same way, so that a
// monitor is found by its place in the layout and nothing about it need be stored.
std::vector<Monitor> InPictureOrder(std::vector<Monitor> monitors);

}  // namespace lumora
