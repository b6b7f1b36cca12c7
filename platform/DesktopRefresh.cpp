#include "platform/DesktopRefresh.h"

// The POSIX implementation: the stand-in desktop reads the registry values itself.
namespace lumora {

void ShowWallpaperNow(std::string_view) noexcept {}

}  // namespace lumora
