#include "removal_tool/folders.h"

#include <windows.h>

#include <utility>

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

// An entry that is no longer there when it is opened or deleted, or whose deletion is already pending:
// it counts as deleted, and there is nothing to record.
bool IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DELETE_PENDING;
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

// A folder of the walk: held, listed as it is entered, and how far the walk has come in its listing.
struct WalkedFolder
{
    WalkedFolder(HeldFolder&& folder, size_t length) : held(std::move(folder)), pathLength(length) {}

    HeldFolder held;
    size_t pathLength;  // of the folder's path, with its closing backslash
    FolderEntries entries;
    DWORD listingError = ERROR_SUCCESS;
    size_t next = 0;
};

// Walks the tree of the held folder depth first without recursing: an explicit stack of held folders,
// each held from before it is listed until the walk leaves it, so that the depth is bounded only by the
// file system. Entries come in the order the file system lists them, each folder's contents before the
// folder; path is each one's path in turn (a folder's with a closing backslash), and the folder's given
// path again on return. The visitor hears of:
//   Entry(parent, entry): an entry not to enter by its listing (a file, or a link) of the held parent;
//   NotOpened(error): a sub-folder that could not be opened, or whose attributes could not be read;
//   Left(held, listingError): a held folder once everything in it has been visited, with the error its
//       listing failed with; at once for one not to enter (a link by its handle or its path).
template <class Visitor>
void WalkTree(const FileSystemApi& files, HeldFolder start, ACCESS_MASK access, std::wstring& path, Visitor& visitor)
{
    std::vector<WalkedFolder> stack;
    auto enter = [&](HeldFolder&& held) {
        if (!held.IsFolderToEnter())
        {
            visitor.Left(held, ERROR_SUCCESS);
            return;
        }
        files.FolderHeld(path);
        stack.emplace_back(std::move(held), path.size());
        WalkedFolder& entered = stack.back();
        entered.listingError = files.ListEntries(entered.held.handle.Get(), entered.entries);
    };
    enter(std::move(start));
    while (!stack.empty())
    {
        WalkedFolder& folder = stack.back();
        path.resize(folder.pathLength);
        if (folder.next == folder.entries.size())
        {
            visitor.Left(folder.held, folder.listingError);
            stack.pop_back();
            continue;
        }
        const FolderEntry& entry = folder.entries[folder.next++];
        path.append(entry.name);
        if (IsFolder(entry.attributes))
            path.append(1, L'\\');
        if (!IsFolder(entry.attributes) || IsLink(entry.attributes))
        {
            visitor.Entry(folder.held.handle.Get(), entry);
            continue;
        }
        HeldFolder held;
        const DWORD error = OpenSubFolder(files, folder.held.handle.Get(), entry, access, held);
        if (error == ERROR_SUCCESS)
            enter(std::move(held));
        else
            visitor.NotOpened(error);
    }
}

// A file, or a link: opened as itself and deleted through its handle. A plain file (neither a folder
// nor a link by its listing) goes in one request once the volume is known to refuse the POSIX
// disposition.
DWORD DeleteEntry(const FileSystemApi& files, HANDLE parent, const FolderEntry& entry, Disposition& disposition)
{
    if (disposition == Disposition::Plain && !IsFolder(entry.attributes) && !IsLink(entry.attributes))
        return files.DeleteOnClose(parent, entry.name);
    Common::UniqueHandle handle;
    const DWORD error = files.OpenEntry(parent, entry.name, false, kDeleteEntry, handle);
    return error == ERROR_SUCCESS ? files.Delete(handle.Get(), disposition) : error;
}

// Deletes every entry as the walk visits it, each folder after its contents, and records what is
// still there after its deletion failed.
class Deletion
{
public:
    Deletion(const FileSystemApi& files, const std::wstring& path, FailedDeletions& failed)
        : m_files(files), m_path(path), m_failed(failed)
    {
    }

    void Entry(HANDLE parent, const FolderEntry& entry) { Record(DeleteEntry(m_files, parent, entry, m_disposition)); }

    void NotOpened(DWORD error) { Record(error); }

    // A folder whose listing failed is recorded with the listing's error: that is why it is not empty.
    void Left(HeldFolder& held, DWORD listingError)
    {
        const DWORD error = held.refusedDeletion != ERROR_SUCCESS ? held.refusedDeletion
                                                                  : m_files.Delete(held.handle.Get(), m_disposition);
        Record(error != ERROR_SUCCESS && listingError != ERROR_SUCCESS ? listingError : error);
    }

private:
    void Record(DWORD error)
    {
        if (error != ERROR_SUCCESS && !IsGone(error))
            m_failed.emplace(m_path, error);
    }

    const FileSystemApi& m_files;
    const std::wstring& m_path;
    FailedDeletions& m_failed;
    Disposition m_disposition = Disposition::Unknown;
};

// Lists every entry as the walk visits it, each folder after its contents.
class Collection
{
public:
    Collection(const std::wstring& path, FoundFiles& found) : m_path(path), m_found(found) {}

    void Entry(HANDLE, const FolderEntry&) { m_found.push_back(m_path); }
    void NotOpened(DWORD) { m_found.push_back(m_path); }
    void Left(HeldFolder&, DWORD) { m_found.push_back(m_path); }

private:
    const std::wstring& m_path;
    FoundFiles& m_found;
};

// Deletes the named files of the held folder unless it is a link; each is opened as itself.
void DeleteNamedFiles(const FileSystemApi& files, const HeldFolder& held, const std::vector<std::wstring>& names,
                      Disposition& disposition)
{
    if (!held.IsFolderToEnter())
        return;
    for (const std::wstring& name : names)
    {
        Common::UniqueHandle file;
        if (files.OpenEntry(held.handle.Get(), name, false, kDeleteEntry, file) == ERROR_SUCCESS)
            files.Delete(file.Get(), disposition);
    }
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
    Deletion deletion(files, path, failed);
    WalkTree(files, std::move(held), kDeleteFolder, path, deletion);
}

void CollectFolderRecursive(const std::wstring& folder, FoundFiles& found, const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    if (OpenStartFolder(files, folder, kListFolder, held) != ERROR_SUCCESS)
    {
        found.push_back(folder);
        return;
    }
    std::wstring path = folder;
    Collection collection(path, found);
    WalkTree(files, std::move(held), kListFolder, path, collection);
}

void DeleteFilesAndFolder(const std::wstring& folder, const std::vector<std::wstring>& names,
                          const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    if (OpenStartFolder(files, folder, kDeleteFolder, held) != ERROR_SUCCESS)
        return;
    if (!held.IsFolderToEnter() && !IsLink(held.attributes))
        return;
    Disposition disposition = Disposition::Unknown;
    DeleteNamedFiles(files, held, names, disposition);
    files.Delete(held.handle.Get(), disposition);
}

void DeleteFilesInFolder(const std::wstring& folder, const std::vector<std::wstring>& names, const FileSystemApi& files)
{
    if (folder.empty())
        return;
    HeldFolder held;
    if (OpenStartFolder(files, folder, kListFolder, held) != ERROR_SUCCESS)
        return;
    Disposition disposition = Disposition::Unknown;
    DeleteNamedFiles(files, held, names, disposition);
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
