#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/win_handles.h"

namespace RemovalTool {

// One entry of a folder's listing: its name and the attributes the listing gives.
struct FolderEntry
{
    std::wstring name;
    DWORD attributes;
};
typedef std::vector<FolderEntry> FolderEntries;

// The file-system calls the folder walks make, each relative to an open handle but for the start. Every
// open takes the entry itself, never what a link at it points to. Results are Windows error codes, 0
// for success.
//
// The system's file system answers them. A test can put one in its place that acts between the walk's
// steps (FolderHeld), or that shows what Wine cannot make: a dead link, which Wine neither lists nor
// opens.
class FileSystemApi
{
public:
    virtual ~FileSystemApi() = default;

    // The attributes of the entry at the path (a link's own, not its target's; the path without a
    // closing backslash), or INVALID_FILE_ATTRIBUTES when there is none.
    virtual DWORD GetEntryAttributes(const std::wstring& path) const;

    // Opens the folder at the path (without a closing backslash) with the access asked for, sharing read
    // and write but not delete: while the handle is open nobody can rename, move or delete the folder,
    // so nothing can take its place.
    virtual DWORD OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const;

    // Opens the entry name of the folder parent. A folder (FILE_DIRECTORY_FILE) is shared as OpenFolder
    // shares it; any other entry as a file deletion shares it (read, write and delete).
    virtual DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                            Common::UniqueHandle& entry) const;

    // The attributes of the open entry (FILE_ATTRIBUTE_REPARSE_POINT for a link).
    virtual DWORD ReadAttributes(HANDLE entry, DWORD& attributes) const;

    // Appends the entries of the open folder but "." and "..", in the order the file system lists them.
    // A listing that fails part way keeps the entries read before the failure.
    virtual DWORD ListEntries(HANDLE folder, FolderEntries& entries) const;

    // Deletes the open entry (the handle was opened with DELETE access). A folder must be empty; a
    // read-only file is not deleted (ERROR_ACCESS_DENIED). Where the system has it, the name goes at
    // once even while others hold the entry open.
    virtual DWORD Delete(HANDLE entry) const;

    // Called while the walk holds the folder (a path ending with a backslash), before it lists it.
    virtual void FolderHeld(const std::wstring& folder) const;
};

// The machine's own file system.
const FileSystemApi& SystemFileSystem();

}  // namespace RemovalTool
