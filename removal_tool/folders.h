#pragma once

#include <string>
#include <vector>

#include "removal_tool/file_system_api.h"
#include "removal_tool/finder_types.h"

namespace RemovalTool {

// The folder walks. Each holds the folder it is in open, so that nobody can rename it or put another
// folder or a link in its place meanwhile, and opens, lists and deletes every entry relative to its
// parent's handle: what a walk deletes or lists is always inside the folder it was given. A link (a
// reparse point by its listing, its handle or its path) is never entered: the link itself is listed or
// removed, never what it points at. No attribute is changed before a deletion. The walks keep the folders
// they are in on a stack of their own, not the thread's: their depth is bounded only by the file system.
// Paths have no MAX_PATH limit; the paths reported keep the plain form of the folder given.

// Deletes the folder (a path ending with a backslash) with everything in it; each file that cannot be
// deleted, and each folder that is still there after its deletion failed, goes into failed with its
// Windows error code: a folder whose listing failed with the listing's. An entry that is already gone,
// or whose deletion is already pending, counts as deleted. An empty path, and a path that names neither
// a folder nor a link, do nothing.
void DeleteFolderRecursive(const std::wstring& folder, FailedDeletions& failed,
                           const FileSystemApi& files = SystemFileSystem());

// Appends every file and folder in and below the folder (a path ending with a backslash), each folder
// after its contents and the folder itself last; a folder that cannot be listed adds its own path only.
// An empty path adds nothing.
void CollectFolderRecursive(const std::wstring& folder, FoundFiles& found,
                            const FileSystemApi& files = SystemFileSystem());

// Deletes the named files of the folder (a path ending with a backslash), then the folder when nothing
// else is left in it; a folder that is a link is removed as a link. Nothing is reported.
void DeleteFilesAndFolder(const std::wstring& folder, const std::vector<std::wstring>& names,
                          const FileSystemApi& files = SystemFileSystem());

// Deletes the named files of the folder (a path with or without a closing backslash), each as itself
// also where it is a link, through the held folder; a folder that is a link is not entered. Nothing is
// reported.
void DeleteFilesInFolder(const std::wstring& folder, const std::vector<std::wstring>& names,
                         const FileSystemApi& files = SystemFileSystem());

// True when the path (with or without a closing backslash) names a folder or a link, the link whether
// or not its target exists.
bool FolderOrLinkExists(const std::wstring& folder, const FileSystemApi& files = SystemFileSystem());

// True when the path names a file, a folder or a link (the link itself, not its target).
bool EntryExists(const std::wstring& path, const FileSystemApi& files = SystemFileSystem());

}  // namespace RemovalTool
