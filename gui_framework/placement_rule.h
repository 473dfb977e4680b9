// Which position a window gets back from its placement file. Sizes and positions are in workspace
// coordinates: the work area is the rectangle (0, 0, W, H).
#pragma once

#include <windows.h>

namespace GuiFramework {

// The saved position is kept when its width lies between the page's minimum width and W, its height
// between the minimum height and H, and it overlaps the work area; it is then moved, unchanged in size,
// until it lies fully inside the work area. Any other position gives the minimum size centred in the
// work area.
RECT ChooseRestoredPosition(const RECT& saved, SIZE minimum, SIZE workArea);

// The page's minimum size centred in the work area (signed division, rounding toward zero).
RECT CenteredPosition(SIZE minimum, SIZE workArea);

}  // namespace GuiFramework
