// The window-placement file: a binary archive of one placement record, in the layout of a Boost
// serialization binary archive of library version 8 (as the 32-bit tool writes it), written and read as
// plain bytes:
//
//   offset size
//   0      4    signature length, 22 (32-bit, little-endian)
//   4      22   "serialization::archive"
//   26     2    library version, 8
//   28     4    native sizes: int 4, long 4, float 4, double 8 (one byte each)
//   32     4    the integer 1 (byte-order check)
//   36     1    placement record: tracking 0
//   37     4    placement record: class version 0
//   41     1    rectangle: tracking 0
//   42     4    rectangle: class version 0
//   46     16   left, top, right, bottom (32-bit signed, little-endian)
//   62     1    maximized (0 or 1)
//
// 63 bytes in all.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace GuiFramework {

// Where a window was: its normal position in workspace coordinates (relative to the work area's top-left
// corner, as GetWindowPlacement gives it) and whether it was maximized.
struct WindowPlacementRecord
{
    RECT normalPosition = {0, 0, 0, 0};
    bool maximized = false;
};

std::vector<uint8_t> WritePlacementArchive(const WindowPlacementRecord& record);

// Reads an archive into the record. False for a short archive, a foreign header, a library version other
// than 8, other native sizes, or class information the writer never produces; the members read before
// the fault keep their new values, the others what the caller put there.
bool ReadPlacementArchive(const uint8_t* data, size_t size, WindowPlacementRecord& record);

}  // namespace GuiFramework
