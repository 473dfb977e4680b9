#include "removal_tool/folders.h"

#include <windows.h>
#include <shlwapi.h>

#include "removal_tool/win_handles.h"

namespace RemovalTool
{

namespace
{

bool IsDotEntry(const wchar_t* name)
{
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

bool IsFolder(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The folder's path without its closing backslash: with it, the attributes would be those of the
// link's target. A drive root keeps its backslash.
std::wstring WithoutClosingBackslash(const std::wstring& folder)
{
    if (folder.size() > 3 && folder.back() == L'\\')
        return folder.substr(0, folder.size() - 1);
    return folder;
}

bool IsReparsePointFolder(const std::wstring& folder)
{
    return IsReparsePoint(::GetFileAttributesW(WithoutClosingBackslash(folder).c_str()));
}

// Removes the folder entry (with its closing backslash) or, for a link, the link itself (the path
// without it). A failure is recorded when the folder is still there.
void RemoveFolder(const std::wstring& folder, const std::wstring& path, FailedDeletions& failed)
{
    if (::RemoveDirectoryW(path.c_str()))
        return;
    const DWORD error = ::GetLastError();
    if (::PathFileExistsW(path.c_str()))
        failed.emplace(folder, error);
}

// Opens the listing of pattern. Names and attributes are all a walk reads: no short names, and the
// listing fetched in large pieces. Windows before 7 knows neither and refuses them; it gets the plain
// listing.
HANDLE FindFirstEntry(const std::wstring& pattern, WIN32_FIND_DATAW& entry)
{
    HANDLE listing = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                        FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_PARAMETER)
        listing = ::FindFirstFileW(pattern.c_str(), &entry);
    return listing;
}

// Calls visit for every entry of the folder but "." and "..", in the order the file system lists them.
// The folder's path is read before the first visit only, so visit may change it meanwhile.
template <class Visit>
void ForEachEntry(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW entry = {};
    FindHandle listing(FindFirstEntry(folder + L"*", entry));
    if (!listing.IsValid())
        return;
    do {
        if (!IsDotEntry(entry.cFileName))
            visit(entry);
    } while (::FindNextFileW(listing.Get(), &entry));
}

// Appends everything in and below the folder (not a link), then the folder itself. Sub-folders are
// entered by the attributes their listing gives, a link among them listed as one entry; folder is the
// path of the entry being looked at while the walk is below it, and is as given when it returns.
void CollectFolderEntries(std::wstring& folder, FoundFiles& found)
{
    const size_t length = folder.size();
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        folder.append(entry.cFileName);
        if (IsFolder(entry.dwFileAttributes)) {
            folder.append(1, L'\\');
            if (IsReparsePoint(entry.dwFileAttributes))
                found.push_back(folder);
            else
                CollectFolderEntries(folder, found);
        } else {
            found.push_back(folder);
        }
        folder.resize(length);
    });
    found.push_back(folder);
}

} // namespace

void DeleteFolderRecursive(const std::wstring& folder, FailedDeletions& failed)
{
    if (folder.empty())
        return; // "*" alone would list the current folder
    if (IsReparsePointFolder(folder)) {
        RemoveFolder(folder, WithoutClosingBackslash(folder), failed);
        return;
    }

    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        const std::wstring path = folder + entry.cFileName;
        if (IsFolder(entry.dwFileAttributes) && IsReparsePoint(entry.dwFileAttributes)) {
            RemoveFolder(path + L"\\", path, failed);
        } else if (IsFolder(entry.dwFileAttributes)) {
            DeleteFolderRecursive(path + L"\\", failed);
        } else if (!::DeleteFileW(path.c_str())) {
            const DWORD error = ::GetLastError();
            failed.emplace(path, error);
        }
    });

    RemoveFolder(folder, folder, failed);
}

void CollectFolderRecursive(const std::wstring& folder, FoundFiles& found)
{
    if (folder.empty())
        return; // "*" alone would list the current folder
    if (IsReparsePointFolder(folder)) {
        found.push_back(folder);
        return;
    }
    std::wstring path = folder;
    CollectFolderEntries(path, found);
}

} // namespace RemovalTool
