#include "removal_tool/administrators_file.h"

#include <algorithm>
#include <utility>

#include "removal_tool/administrators_rights.h"
#include "removal_tool/long_path.h"

namespace RemovalTool {

namespace {

// What each part is opened with: its attributes, its owner and its access list, and its data (a folder's listing),
// since only a handle with access to the data, or to deletion, makes its sharing count: one without would let others
// write to the file, rename or delete it as if it were not held.
const ACCESS_MASK kInspect = FILE_READ_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL;

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// What would let someone change what the file is, given on the folder at the top, on each folder below
// it and on the file: to delete, rename or move a part, to change its access list or its owner; to put a
// file or a folder into a folder below the top (regsvr32 loads what the library imports from the
// library's own folder first), or to delete or move one out of it; to write to the file.
const ACCESS_MASK kChangesAnyPart = DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
const ACCESS_MASK kChangesTopFolder = kChangesAnyPart | FILE_DELETE_CHILD;
const ACCESS_MASK kChangesFolder = kChangesTopFolder | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
const ACCESS_MASK kChangesFile = kChangesAnyPart | FILE_WRITE_DATA | FILE_APPEND_DATA;

// The open part at the path: no link by its handle or its path (Wine shows a link to a folder as one
// there, not on the handle), owned by an administrator, and changeable by nobody else (the rights that
// change it are given).
bool IsAdministratorsPart(const FileSystemApi& files, HANDLE part, const std::wstring& path, ACCESS_MASK changes)
{
    DWORD attributes = 0;
    std::vector<BYTE> owner;
    std::vector<BYTE> accessList;
    return files.ReadAttributes(part, attributes) == ERROR_SUCCESS && !IsLink(attributes) &&
           !IsLink(files.GetEntryAttributes(path)) && files.ReadOwner(part, owner) == ERROR_SUCCESS &&
           IsAdministratorsSid(owner) && files.ReadAccessList(part, accessList) == ERROR_SUCCESS &&
           OnlyAdministratorsMay(accessList, changes);
}

// The open file has no name but the one it was opened by: a hard link would be the file of its other
// name, whose folders are not those checked.
bool HasOneName(const FileSystemApi& files, HANDLE file)
{
    DWORD links = 0;
    return files.ReadLinkCount(file, links) == ERROR_SUCCESS && links == 1;
}

}  // namespace

AdministratorsFile::AdministratorsFile(const std::wstring& folder, const std::wstring& relative,
                                       const FileSystemApi& files)
    : m_path(folder + relative)
{
    if (folder.empty() || relative.empty())
        return;
    std::vector<Common::UniqueHandle> parts;
    std::wstring path = WithoutClosingBackslash(folder);
    Common::UniqueHandle part;
    if (files.OpenFolder(path, kInspect, part) != ERROR_SUCCESS ||
        !IsAdministratorsPart(files, part.Get(), path, kChangesTopFolder))
        return;
    parts.push_back(std::move(part));
    for (size_t start = 0; start <= relative.size();)
    {
        const size_t end = std::min(relative.find(L'\\', start), relative.size());
        const std::wstring name = relative.substr(start, end - start);
        if (name.empty())
            return;
        path.append(1, L'\\').append(name);
        const bool file = end == relative.size();
        const DWORD error = file ? files.OpenFileSharingRead(parts.back().Get(), name, kInspect, part)
                                 : files.OpenEntry(parts.back().Get(), name, true, kInspect, part);
        if (error != ERROR_SUCCESS ||
            !IsAdministratorsPart(files, part.Get(), path, file ? kChangesFile : kChangesFolder) ||
            (file && !HasOneName(files, part.Get())))
            return;
        parts.push_back(std::move(part));
        start = end + 1;
    }
    m_parts = std::move(parts);
}

}  // namespace RemovalTool
