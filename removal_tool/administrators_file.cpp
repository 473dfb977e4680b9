#include "removal_tool/administrators_file.h"

#include <algorithm>
#include <utility>

#include "removal_tool/long_path.h"

namespace RemovalTool {

namespace {

// What each part is opened with: its attributes and its owner, and its data (a folder's listing), since
// only a handle with access to the data, or to deletion, makes its sharing count: one without would let
// others write to the file, rename or delete it as if it were not held.
const ACCESS_MASK kInspect = FILE_READ_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL;

// NT SERVICE\TrustedInstaller: S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
const DWORD kTrustedInstallerRids[] = {
    SECURITY_SERVICE_ID_BASE_RID, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u};

bool IsTrustedInstaller(PSID sid)
{
    const BYTE count = static_cast<BYTE>(sizeof(kTrustedInstallerRids) / sizeof(kTrustedInstallerRids[0]));
    BYTE trustedInstaller[SECURITY_MAX_SID_SIZE] = {};
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    if (!::InitializeSid(trustedInstaller, &ntAuthority, count))
        return false;
    for (BYTE i = 0; i < count; ++i)
        *::GetSidSubAuthority(trustedInstaller, i) = kTrustedInstallerRids[i];
    return ::EqualSid(sid, trustedInstaller) != FALSE;
}

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The open part at the path: no link by its handle or its path (Wine shows a link to a folder as one
// there, not on the handle), and owned by an administrator.
bool IsAdministratorsPart(const FileSystemApi& files, HANDLE part, const std::wstring& path)
{
    DWORD attributes = 0;
    std::vector<BYTE> owner;
    return files.ReadAttributes(part, attributes) == ERROR_SUCCESS && !IsLink(attributes) &&
           !IsLink(files.GetEntryAttributes(path)) && files.ReadOwner(part, owner) == ERROR_SUCCESS &&
           IsAdministratorsOwner(owner);
}

}  // namespace

bool IsAdministratorsOwner(const std::vector<BYTE>& owner)
{
    // A security identifier: revision, count of sub-authorities, authority, the sub-authorities.
    if (owner.size() < 2 || owner.size() != ::GetSidLengthRequired(owner[1]))
        return false;
    PSID sid = const_cast<BYTE*>(owner.data());
    return ::IsValidSid(sid) && (::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
                                 ::IsWellKnownSid(sid, WinLocalSystemSid) || IsTrustedInstaller(sid));
}

AdministratorsFile::AdministratorsFile(const std::wstring& folder, const std::wstring& relative,
                                       const FileSystemApi& files)
    : m_path(folder + relative)
{
    if (folder.empty() || relative.empty())
        return;
    std::vector<Common::UniqueHandle> parts;
    std::wstring path = WithoutClosingBackslash(folder);
    Common::UniqueHandle part;
    if (files.OpenFolder(path, kInspect, part) != ERROR_SUCCESS || !IsAdministratorsPart(files, part.Get(), path))
        return;
    parts.push_back(std::move(part));
    for (size_t start = 0; start <= relative.size();)
    {
        const size_t end = std::min(relative.find(L'\\', start), relative.size());
        const std::wstring name = relative.substr(start, end - start);
        if (name.empty())
            return;
        path.append(1, L'\\').append(name);
        const DWORD error = end == relative.size() ? files.OpenFileSharingRead(parts.back().Get(), name, kInspect, part)
                                                   : files.OpenEntry(parts.back().Get(), name, true, kInspect, part);
        if (error != ERROR_SUCCESS || !IsAdministratorsPart(files, part.Get(), path))
            return;
        parts.push_back(std::move(part));
        start = end + 1;
    }
    m_parts = std::move(parts);
}

}  // namespace RemovalTool
