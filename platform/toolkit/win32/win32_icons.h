// SPDX-License-Identifier: MIT
// The application's icon, the executable's first icon group (as Explorer shows it), at the sizes a
// window's density asks for.
#pragma once

#include <windows.h>

namespace toolkit::win32 {

// The icon at Size pixels square: the group's picture of that size, or the next larger one scaled
// down where there is none (LoadIconWithScaleDown of the version 6 common controls; else the
// nearest picture, resized). Loaded once for each size and kept to the end of the process, as the
// window classes that carry it are. Null when the executable has no icon.
HICON ApplicationIcon(int Size);

// The large and small icons at the system's metrics for Dpi: at 96 dpi 32 and 16 px; at 120 dpi
// 40 and 20, at 144 dpi 48 and 24, at 168 dpi 56 and 28, at 192 dpi 64 and 32.
struct TApplicationIcons {
  HICON Large;
  HICON Small;
};
TApplicationIcons ApplicationIcons(int Dpi);

// Gives Window the icons for Dpi where those it shows, its own or its class's, are of another
// size: a window made or moved at a density other than the one its class's icons were loaded for.
void ShowApplicationIcons(HWND Window, int Dpi);

}  // namespace toolkit::win32
