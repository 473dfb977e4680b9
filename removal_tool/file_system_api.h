#pragma once

#include <windows.h>
#include <winternl.h>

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

// How the system takes a deletion on a volume: not known before its first deletion there; the POSIX
// disposition, which takes the name away at once (Windows 10 1607 and later, on file systems that
// have it); or the plain one, where the system refuses that, which takes the name away with the last
// handle to the entry.
enum class Disposition
{
    Unknown,
    Posix,
    Plain
};

// The file-system calls the folder walks make, each relative to an open handle but for the start. Every
// open takes the entry itself, never what a link at it points to. Results are Windows error codes, 0
// for success.
//
// The system's file system answers them. A test can put one in its place that acts between the walk's
// steps (FolderHeld), or that shows what Wine cannot make: a dead link, which Wine neither lists nor
// opens, a junction, an owner, an access list, a system without the POSIX disposition.
class FileSystemApi
{
public:
    virtual ~FileSystemApi() = default;

    // The attributes of the entry at the path (a link's own, not its target's; the path without a
    // closing backslash), or INVALID_FILE_ATTRIBUTES when there is none.
    virtual DWORD GetEntryAttributes(const std::wstring& path) const;

    // Opens the folder at the path (without a closing backslash) with the access asked for, sharing read
    // and write but not delete: while the handle is open nobody can rename, move or delete the folder,
    // so nothing can take its place. An entry whose deletion is pending gives ERROR_DELETE_PENDING.
    virtual DWORD OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const;

    // Opens the entry name of the folder parent. A folder (FILE_DIRECTORY_FILE) is shared as OpenFolder
    // shares it; any other entry as a file deletion shares it (read, write and delete). An entry whose
    // deletion is pending gives ERROR_DELETE_PENDING.
    virtual DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                            Common::UniqueHandle& entry) const;

    // Opens the file name of the folder parent (never a folder) with the access asked for, sharing read
    // alone: while the handle is open nobody can write to the file, rename, move or delete it, and
    // whoever has it open for writing keeps it from being opened (ERROR_SHARING_VIOLATION).
    virtual DWORD OpenFileSharingRead(HANDLE parent, const std::wstring& name, ACCESS_MASK access,
                                      Common::UniqueHandle& file) const;

    // The attributes of the open entry (FILE_ATTRIBUTE_REPARSE_POINT for a link).
    virtual DWORD ReadAttributes(HANDLE entry, DWORD& attributes) const;

    // The owner of the open entry (opened with READ_CONTROL): its security identifier, as bytes; left
    // empty when the entry has none.
    virtual DWORD ReadOwner(HANDLE entry, std::vector<BYTE>& owner) const;

    // The access list (DACL) of the open entry (opened with READ_CONTROL), as bytes; left empty when the
    // entry has none or a NULL one, either of which lets everyone do anything with it.
    virtual DWORD ReadAccessList(HANDLE entry, std::vector<BYTE>& accessList) const;

    // The number of names the open file has: more than one where it is a hard link of another file.
    virtual DWORD ReadLinkCount(HANDLE entry, DWORD& links) const;

    // Appends the entries of the open folder but "." and "..", in the order the file system lists them.
    // A listing that fails part way keeps the entries read before the failure.
    virtual DWORD ListEntries(HANDLE folder, FolderEntries& entries) const;

    // Deletes the open entry (the handle was opened with DELETE access) by the POSIX disposition unless
    // the volume is known to refuse it, else by the plain one; disposition is what the volume takes,
    // once the first deletion has told. A folder must be empty; a read-only file is not deleted
    // (ERROR_ACCESS_DENIED).
    virtual DWORD Delete(HANDLE entry, Disposition& disposition) const;

    // Sets the deletion disposition of the open entry: the POSIX one or the plain one. The system's
    // answer, which Delete reads.
    virtual NTSTATUS SetDisposition(HANDLE entry, bool posix) const;

    // Deletes the file name of the folder parent (never a folder; a link itself) in one request where the
    // system has no POSIX disposition: it is opened to be deleted when closed, and closed. It fails as
    // Delete does: a read-only file with ERROR_ACCESS_DENIED, a file someone holds without sharing
    // deletion with ERROR_SHARING_VIOLATION.
    virtual DWORD DeleteOnClose(HANDLE parent, const std::wstring& name) const;

    // Called while the walk holds the folder (a path ending with a backslash), before it lists it.
    virtual void FolderHeld(const std::wstring& folder) const;
};

// The machine's own file system.
const FileSystemApi& SystemFileSystem();

}  // namespace RemovalTool
