// Reading and writing the window-placement file (layout in placement_archive.h).
#pragma once

#include "gui_framework/placement_archive.h"

#include <string>

namespace GuiFramework {

// Writes the archive to a new file in the same folder and then moves it over the old file, so that a
// failed write leaves the old file (or none) as it was. False when the file could not be replaced.
bool SavePlacementFile(const std::wstring& path, const WindowPlacementRecord& record);

// Reads the file into the record (see ReadPlacementArchive); false when there is no readable file or the
// archive is not accepted.
bool LoadPlacementFile(const std::wstring& path, WindowPlacementRecord& record);

}  // namespace GuiFramework
