#pragma once

#include <string>

#include "removal_tool/finder_types.h"

namespace RemovalTool
{

// Deletes the folder (a path ending with a backslash) with everything in it; each file that cannot be
// deleted, and each folder that is still there after its removal failed, goes into failed with its
// Windows error code. A folder that is a reparse point (junction, symbolic link, mount point) is never
// entered: the link itself is removed, never what it points at. An empty path (a special folder the
// shell could not give) does nothing.
void DeleteFolderRecursive(const std::wstring& folder, FailedDeletions& failed);

// Appends every file and folder in and below the folder (a path ending with a backslash), each folder
// after its contents and the folder itself last. A reparse point is listed as one entry, not entered.
// An empty path adds nothing.
void CollectFolderRecursive(const std::wstring& folder, FoundFiles& found);

} // namespace RemovalTool
