#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace lumora {

// The sizes the icon is drawn at: the hicolor theme's PNGs and the window's icon.
inline constexpr std::array kProgramIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

// Lumora's icon, size × size pixels: a screen showing a landscape under the sun, with the orange
// arrow of the rotation, the drawing of data/lumora.svg. Below 32 pixels it is drawn for the
// pixel grid: no stand, a bigger screen and a bolder arrow, so that it stays legible.
QImage DrawProgramIcon(int size);

// The icon at the sizes up to 128, for the windows: the window manager and the task switcher show
// it whether or not the icon theme holds it.
QIcon ProgramIcon();

}  // namespace lumora
