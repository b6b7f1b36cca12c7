#pragma once

#include <string_view>

namespace lumora {

// Whether a delete mark may be honoured: only files whose name ends in ".bmp" (any case), the
// only kind the system generates.
bool IsDeletableMark(std::string_view path);

}  // namespace lumora
