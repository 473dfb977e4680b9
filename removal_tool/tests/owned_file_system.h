#pragma once

// A file system whose entries have the owners, access lists and links a test gives them. Wine has no
// ACLs: it shows every file and folder as owned by the user who runs it (never by Administrators, SYSTEM
// or TrustedInstaller, as an administrator's installation leaves them on Windows), with an access list
// made up from the Unix file mode, and it cannot make a junction; the owners, access lists and links are
// given by entry name, the rest is the machine's.

#include <windows.h>

#include <sddl.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/win_handles.h"
#include "removal_tool/file_system_api.h"

namespace RemovalToolTests {

typedef std::vector<BYTE> SidBytes;

inline SidBytes WellKnownSid(WELL_KNOWN_SID_TYPE type)
{
    SidBytes sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size))
        throw std::runtime_error("CreateWellKnownSid failed");
    sid.resize(size);
    return sid;
}

// The security identifier written as "S-1-...".
inline SidBytes SidFromText(const wchar_t* text)
{
    PSID sid = nullptr;
    if (!ConvertStringSidToSidW(text, &sid))
        throw std::runtime_error("ConvertStringSidToSidW failed");
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    SidBytes result(bytes, bytes + GetLengthSid(sid));
    LocalFree(sid);
    return result;
}

// The user this process runs as.
inline SidBytes CurrentUserSid()
{
    Common::UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        throw std::runtime_error("OpenProcessToken failed");
    std::vector<BYTE> buffer(256);
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()), &size))
        throw std::runtime_error("GetTokenInformation failed");
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return SidBytes(bytes, bytes + GetLengthSid(sid));
}

typedef std::vector<BYTE> AccessListBytes;

// The access list (DACL) of a security descriptor written in SDDL ("D:..."), as bytes.
inline AccessListBytes AccessListFromText(const wchar_t* text)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr))
        throw std::runtime_error("ConvertStringSecurityDescriptorToSecurityDescriptorW failed");
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    AccessListBytes result;
    if (GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted) && present && acl != nullptr)
        result.assign(reinterpret_cast<const BYTE*>(acl), reinterpret_cast<const BYTE*>(acl) + acl->AclSize);
    LocalFree(descriptor);
    if (result.empty())
        throw std::runtime_error("no access list in the text");
    return result;
}

// What an administrator's installation leaves on its files and folders under ProgramData where it gives
// nobody else more: SYSTEM and Administrators may do anything, Users may read and run.
const wchar_t kAdministratorsOnly[] = L"D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

class OwnedFileSystem : public RemovalTool::FileSystemApi
{
public:
    // Every entry is owned by owner (none when it is empty) and has the access list kAdministratorsOnly
    // unless given others.
    explicit OwnedFileSystem(const SidBytes& owner)
        : m_owner(owner), m_accessList(AccessListFromText(kAdministratorsOnly))
    {
    }

    void SetOwner(const std::wstring& name, const SidBytes& owner) { m_owners[name] = owner; }
    // The entry's access list; empty for none, or a NULL one.
    void SetAccessList(const std::wstring& name, const AccessListBytes& accessList)
    {
        m_accessLists[name] = accessList;
    }
    // The entry's handle says it is a reparse point, as a junction's or a symbolic link's does.
    void SetLink(const std::wstring& name) { m_links.insert(name); }
    // The entry's path says it is a reparse point and its handle does not: Wine shows a link to a folder so.
    void SetLinkByPath(const std::wstring& name) { m_linksByPath.insert(name); }

    DWORD OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const override
    {
        return Named(path.substr(path.rfind(L'\\') + 1), FileSystemApi::OpenFolder(path, access, folder), folder);
    }
    DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                    Common::UniqueHandle& entry) const override
    {
        return Named(name, FileSystemApi::OpenEntry(parent, name, folder, access, entry), entry);
    }
    DWORD OpenFileSharingRead(HANDLE parent, const std::wstring& name, ACCESS_MASK access,
                              Common::UniqueHandle& file) const override
    {
        return Named(name, FileSystemApi::OpenFileSharingRead(parent, name, access, file), file);
    }

    DWORD ReadAttributes(HANDLE entry, DWORD& attributes) const override
    {
        const DWORD error = FileSystemApi::ReadAttributes(entry, attributes);
        if (m_links.count(NameOf(entry)))
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return error;
    }

    DWORD GetEntryAttributes(const std::wstring& path) const override
    {
        const DWORD attributes = FileSystemApi::GetEntryAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && m_linksByPath.count(path.substr(path.rfind(L'\\') + 1)))
            return attributes | FILE_ATTRIBUTE_REPARSE_POINT;
        return attributes;
    }

    DWORD ReadOwner(HANDLE entry, std::vector<BYTE>& owner) const override
    {
        const auto given = m_owners.find(NameOf(entry));
        owner = given != m_owners.end() ? given->second : m_owner;
        return ERROR_SUCCESS;
    }

    DWORD ReadAccessList(HANDLE entry, std::vector<BYTE>& accessList) const override
    {
        const auto given = m_accessLists.find(NameOf(entry));
        accessList = given != m_accessLists.end() ? given->second : m_accessList;
        return ERROR_SUCCESS;
    }

private:
    DWORD Named(const std::wstring& name, DWORD error, const Common::UniqueHandle& handle) const
    {
        if (error == ERROR_SUCCESS)
            m_names[handle.Get()] = name;
        return error;
    }

    std::wstring NameOf(HANDLE handle) const
    {
        const auto name = m_names.find(handle);
        return name != m_names.end() ? name->second : std::wstring();
    }

    SidBytes m_owner;
    std::map<std::wstring, SidBytes> m_owners;
    AccessListBytes m_accessList;
    std::map<std::wstring, AccessListBytes> m_accessLists;
    std::set<std::wstring> m_links;
    std::set<std::wstring> m_linksByPath;
    mutable std::map<HANDLE, std::wstring> m_names;  // the name each handle was last opened for
};

}  // namespace RemovalToolTests
