#include "removal_tool/folders.h"

#include <windows.h>

#include "common/win_handles.h"
#include "removal_tool/long_path.h"

namespace RemovalTool {

namespace {

const ACCESS_MASK kListFolder = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES;
const ACCESS_MASK kDeleteFolder = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | DELETE;
const ACCESS_MASK kDeleteEntry = DELETE;

bool IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A folder that is no longer there when it is opened: nothing to record.
bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A folder the walk holds open, with its attributes: those of its handle, and a reparse point where
// its listing or its path says so too (Wine shows a link to a folder as one there, not on the handle).
// refusedDeletion: why the handle was opened without the right to delete, the error the folder's own
// deletion then fails with.
struct HeldFolder
{
    Common::UniqueHandle handle;
    DWORD attributes = 0;
    DWORD refusedDeletion = ERROR_SUCCESS;

    bool IsFolderToEnter() const { return IsFolder(attributes) && !IsLink(attributes); }
};

// Opens with the access asked for; where the deletion right is refused (no permission, or another
// handle that does not share deletion, such as a process's current folder), without it: the contents
// can then still go, and the folder itself stays, with that error.
template <class Open>
DWORD OpenFolderFor(ACCESS_MASK access, HeldFolder& held, Open open)
{
    const DWORD error = open(access);
    if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && (access & DELETE) != 0)
    {
        held.refusedDeletion = error;
        return open(access & ~DELETE);
    }
    return error;
}

DWORD OpenStartFolder(const FileSystemApi& files, const std::wstring& folder, ACCESS_MASK access, HeldFolder& held)
{
    const std::wstring path = WithoutClosingBackslash(folder);
    DWORD error = OpenFolderFor(access, held, [&](ACCESS_MASK a) { return files.OpenFolder(path, a, held.handle); });
    if (error == ERROR_SUCCESS)
        error = files.ReadAttributes(held.handle.Get(), held.attributes);
    if (error == ERROR_SUCCESS && IsLink(files.GetEntryAttributes(path)))
        held.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return error;
}

DWORD OpenSubFolder(const FileSystemApi& files, HANDLE parent, const FolderEntry& entry, ACCESS_MASK access,
                    HeldFolder& held)
{
    DWORD error = OpenFolderFor(
        access, held, [&](ACCESS_MASK a) { return files.OpenEntry(parent, entry.name, true, a, held.handle); });
    if (error == ERROR_SUCCESS)
        error = files.ReadAttributes(held.handle.Get(), held.attributes);
    held.attributes |= entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    return error;
}

// Calls visit(entry) for every entry of the held folder with path (the folder's path) extended by the
// entry's name, and by a backslash for a folder; path is as given again when it returns.
template <class Visit>
void ForEachEntry(const FileSystemApi& files, HANDLE folder, std::wstring& path, Visit visit)
{
    FolderEntries entries;
    files.ListEntries(folder, entries);
    const size_t length = path.size();
    for (const FolderEntry& entry : entries)
    {
        path.append(entry.name);
        if (IsFolder(entry.attributes))
            path.append(1, L'\\');
        visit(entry);
        path.resize(length);
    }
}

void DeleteHeldFolder(const FileSystemApi& files, HeldFolder& held, std::wstring& path, FailedDeletions& failed);

// A file, or a link: opened as itself and deleted through its handle.
void DeleteEntry(const FileSystemApi& files, HANDLE parent, const FolderEntry& entry, const std::wstring& path,
                 FailedDeletions& failed)
{
    Common::UniqueHandle handle;
    DWORD error = files.OpenEntry(parent, entry.name, false, kDeleteEntry, handle);
    if (error == ERROR_SUCCESS)
        error = files.Delete(handle.Get());
    if (error != ERROR_SUCCESS && !(IsFolder(entry.attributes) && IsGone(error)))
        failed.emplace(path, error);
}

void DeleteContents(const FileSystemApi& files, HANDLE folder, std::wstring& path, FailedDeletions& failed)
{
    ForEachEntry(files, folder, path, [&](const FolderEntry& entry) {
        if (!IsFolder(entry.attributes) || IsLink(entry.attributes))
        {
            DeleteEntry(files, folder, entry, path, failed);
            return;
        }
        HeldFolder held;
        const DWORD error = OpenSubFolder(files, folder, entry, kDeleteFolder, held);
        if (error == ERROR_SUCCESS)
            DeleteHeldFolder(files, held, path, failed);
        else if (!IsGone(error))
            failed.emplace(path, error);
    });
}

// Deletes the held folder's contents (unless it is a link), then the folder through its handle.
void DeleteHeldFolder(const FileSystemApi& files, HeldFolder& held, std::wstring& path, FailedDeletions& failed)
{
    if (held.IsFolderToEnter())
    {
        files.FolderHeld(path);
        DeleteContents(files, held.handle.Get(), path, failed);
    }
    const DWORD error = held.refusedDeletion != ERROR_SUCCESS ? held.refusedDeletion : files.Delete(held.handle.Get());
    if (error != ERROR_SUCCESS)
        failed.emplace(path, error);
}

void CollectContents(const FileSystemApi& files, HANDLE folder, std::wstring& path, FoundFiles& found)
{
    ForEachEntry(files, folder, path, [&](const FolderEntry& entry) {
        if (IsFolder(entry.attributes) && !IsLink(entry.attributes))
        {
            HeldFolder held;
            if (OpenSubFolder(files, folder, entry, kListFolder, held) == ERROR_SUCCESS && held.IsFolderToEnter())
            {
                files.FolderHeld(path);
                CollectContents(files, held.handle.Get(), path, found);
            }
        }
        found.push_back(path);
    });
}

}  // namespace

void DeleteFolderRecursive(const std::wstring& folder, FailedDeletions& failed, const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    const DWORD error = OpenStartFolder(files, folder, kDeleteFolder, held);
    if (error != ERROR_SUCCESS)
    {
        if (!IsGone(error))
            failed.emplace(folder, error);
        return;
    }
    if (!IsFolder(held.attributes) && !IsLink(held.attributes))
        return;
    std::wstring path = folder;
    DeleteHeldFolder(files, held, path, failed);
}

void CollectFolderRecursive(const std::wstring& folder, FoundFiles& found, const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    if (OpenStartFolder(files, folder, kListFolder, held) == ERROR_SUCCESS && held.IsFolderToEnter())
    {
        files.FolderHeld(folder);
        std::wstring path = folder;
        CollectContents(files, held.handle.Get(), path, found);
    }
    found.push_back(folder);
}

void DeleteFilesAndFolder(const std::wstring& folder, const std::vector<std::wstring>& names,
                          const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    if (OpenStartFolder(files, folder, kDeleteFolder, held) != ERROR_SUCCESS)
        return;
    if (held.IsFolderToEnter())
    {
        for (const std::wstring& name : names)
        {
            Common::UniqueHandle file;
            if (files.OpenEntry(held.handle.Get(), name, false, kDeleteEntry, file) == ERROR_SUCCESS)
                files.Delete(file.Get());
        }
    }
    else if (!IsLink(held.attributes))
    {
        return;
    }
    files.Delete(held.handle.Get());
}

bool FolderOrLinkExists(const std::wstring& folder, const FileSystemApi& files)
{
    if (folder.empty())
        return false;
    const DWORD attributes = files.GetEntryAttributes(WithoutClosingBackslash(folder));
    return IsFolder(attributes) || IsLink(attributes);
}

bool EntryExists(const std::wstring& path, const FileSystemApi& files)
{
    return !path.empty() && files.GetEntryAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace RemovalTool
