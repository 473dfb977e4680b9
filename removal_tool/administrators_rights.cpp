/*
 * Decides whether a security identifier belongs to Administrators, SYSTEM or TrustedInstaller, and
 * whether an access list grants a set of rights to anyone else. OnlyAdministratorsMay walks each
 * entry within the list's stated size and skips deny entries, inherit-only entries and entries
 * granting none of the rights. It hands the trustee of every remaining plain allow entry to
 * IsAdministratorsSid. TrustedInstaller has no well-known constant to test, so its identifier is
 * built from the NT authority and the listed sub-authorities and compared whole.
 */
#include "removal_tool/administrators_rights.h"

#include <cstddef>

namespace RemovalTool {

namespace {

// NT SERVICE\TrustedInstaller: S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
const DWORD kTrustedInstallerRids[] = {
    SECURITY_SERVICE_ID_BASE_RID, 956008885u, 3418522649u, 1831038044u, 1853292631u, 2271478464u};

bool IsTrustedInstaller(PSID sid)
{
    // The count, six here, both sizes the identifier InitializeSid lays out and bounds the loop
    // that fills each sub-authority; SECURITY_MAX_SID_SIZE bytes hold any permitted count.
    const BYTE count = static_cast<BYTE>(sizeof(kTrustedInstallerRids) / sizeof(kTrustedInstallerRids[0]));
    BYTE trustedInstaller[SECURITY_MAX_SID_SIZE] = {};
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    if (!::InitializeSid(trustedInstaller, &ntAuthority, count))
        return false;
    for (BYTE i = 0; i < count; ++i)
        *::GetSidSubAuthority(trustedInstaller, i) = kTrustedInstallerRids[i];
    return ::EqualSid(sid, trustedInstaller) != FALSE;
}

// Entries that can only take rights away.
bool IsDenyEntry(BYTE type)
{
    return type == ACCESS_DENIED_ACE_TYPE || type == ACCESS_DENIED_OBJECT_ACE_TYPE ||
           type == ACCESS_DENIED_CALLBACK_ACE_TYPE || type == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE;
}

// The security identifier at the end of a plain allow entry of the given size, as bytes; empty when the
// entry is too short to hold one. A security identifier: revision, count of sub-authorities, authority,
// the sub-authorities.
std::vector<BYTE> TrusteeOf(const ACCESS_ALLOWED_ACE& entry, size_t size)
{
    const size_t start = offsetof(ACCESS_ALLOWED_ACE, SidStart);
    const BYTE* sid = reinterpret_cast<const BYTE*>(&entry.SidStart);
    // sid[1] is the count of sub-authorities, so the revision and count bytes must fit before it
    // is read. Then the whole identifier, eight bytes plus four per sub-authority, must fit after
    // SidStart: two sub-authorities need 16 bytes.
    if (size < start + 2 || ::GetSidLengthRequired(sid[1]) > size - start)
        return std::vector<BYTE>();
    return std::vector<BYTE>(sid, sid + ::GetSidLengthRequired(sid[1]));
}

}  // namespace

bool IsAdministratorsSid(const std::vector<BYTE>& sid)
{
    // A size that disagrees with the count in byte 1 rejects truncated or padded input before
    // IsValidSid reads it; an empty vector fails here.
    if (sid.size() < 2 || sid.size() != ::GetSidLengthRequired(sid[1]))
        return false;
    PSID bytes = const_cast<BYTE*>(sid.data());
    return ::IsValidSid(bytes) && (::IsWellKnownSid(bytes, WinBuiltinAdministratorsSid) ||
                                   ::IsWellKnownSid(bytes, WinLocalSystemSid) || IsTrustedInstaller(bytes));
}

bool OnlyAdministratorsMay(const std::vector<BYTE>& accessList, ACCESS_MASK rights)
{
    if (accessList.size() < sizeof(ACL))
        return false;
    PACL acl = reinterpret_cast<PACL>(const_cast<BYTE*>(accessList.data()));
    // GetAce and the bounds below rely on AclSize, so the size the header claims must fit in the
    // bytes given.
    if (acl->AclSize > accessList.size() || !::IsValidAcl(acl))
        return false;
    const BYTE* end = accessList.data() + acl->AclSize;
    for (DWORD index = 0; index < acl->AceCount; ++index)
    {
        void* entry = nullptr;
        if (!::GetAce(acl, index, &entry))
            return false;
        const ACE_HEADER& header = *static_cast<const ACE_HEADER*>(entry);
        // An entry shorter than its header, or reaching past AclSize, means the list does not read
        // as one: false, not a skipped entry.
        if (header.AceSize < sizeof(ACE_HEADER) || static_cast<const BYTE*>(entry) + header.AceSize > end)
            return false;
        if (IsDenyEntry(header.AceType))
            continue;
        // Any other allow type answers false outright, as does a plain entry too short to reach
        // SidStart.
        if (header.AceType != ACCESS_ALLOWED_ACE_TYPE || header.AceSize < offsetof(ACCESS_ALLOWED_ACE, SidStart))
            return false;
        const ACCESS_ALLOWED_ACE& allowed = *static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        // An inherit-only entry grants nothing on this object, and a mask sharing no bit with
        // rights cannot give them: with rights DELETE, an entry granting only FILE_READ_DATA is
        // passed over, whoever it names.
        if ((header.AceFlags & INHERIT_ONLY_ACE) != 0 || (allowed.Mask & rights) == 0)
            continue;
        // A trustee TrusteeOf cannot cut out comes back empty and fails IsAdministratorsSid.
        if (!IsAdministratorsSid(TrusteeOf(allowed, header.AceSize)))
            return false;
    }
    // A present list with no entries grants nothing to anyone, so it answers true.
    return true;
}

}  // namespace RemovalTool
