/*
 * Carries out the removal tool's file-system calls, mostly through ntdll. This lets each entry be
 * opened relative to a folder handle already held, as itself rather than what a reparse point
 * leads to. Every method returns a Windows error code; NT statuses pass through ErrorOf, which
 * keeps a pending deletion apart from a plain denial. Security reads fetch a descriptor, growing
 * the buffer as told, and copy out only the owner or the DACL. Deletion tries the POSIX
 * disposition first and, once refused, records Plain in the caller's Disposition so later calls go
 * straight to the plain one.
 */
#include "removal_tool/file_system_api.h"

#include "removal_tool/long_path.h"

// ntdll's directory listing; winternl.h leaves it out.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK ioStatus, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass, BOOLEAN singleEntry,
                                               PUNICODE_STRING fileName, BOOLEAN restartScan);
// The status of the calling thread's last failed system call, as the call's own error code hides it.
extern "C" NTSTATUS NTAPI RtlGetLastNtStatus();

namespace RemovalTool {

namespace {

const NTSTATUS kStatusNotImplemented = static_cast<NTSTATUS>(0xC0000002);
const NTSTATUS kStatusInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
const NTSTATUS kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
const NTSTATUS kStatusInvalidDeviceRequest = static_cast<NTSTATUS>(0xC0000010);
const NTSTATUS kStatusDeletePending = static_cast<NTSTATUS>(0xC0000056);
const NTSTATUS kStatusNotSupported = static_cast<NTSTATUS>(0xC00000BB);
const NTSTATUS kStatusNoMoreFiles = static_cast<NTSTATUS>(0x80000006);

// Information classes passed by number to NtQueryInformationFile and NtSetInformationFile.
const FILE_INFORMATION_CLASS kFileAttributeTagInformation = static_cast<FILE_INFORMATION_CLASS>(35);
const FILE_INFORMATION_CLASS kFileDispositionInformation = static_cast<FILE_INFORMATION_CLASS>(13);
const FILE_INFORMATION_CLASS kFileDispositionInformationEx = static_cast<FILE_INFORMATION_CLASS>(64);

// POSIX semantics removes the name at once, while open handles to the file stay valid.
const ULONG kDispositionDelete = 0x1;
const ULONG kDispositionPosixSemantics = 0x2;

// The size of one listing request: many entries per call into the system.
const ULONG kListingBufferSize = 64 * 1024;

// The attributes are passed on by ReadAttributes; the reparse tag is read but unused.
struct AttributeTagInformation
{
    ULONG attributes;
    ULONG reparseTag;
};

struct DispositionInformation
{
    BOOLEAN deleteFile;
};

struct DispositionInformationEx
{
    ULONG flags;
};

// The Windows error code of the status; a pending deletion keeps its own code, which the system's
// translation turns into ERROR_ACCESS_DENIED.
DWORD ErrorOf(NTSTATUS status)
{
    if (status == kStatusDeletePending)
        return ERROR_DELETE_PENDING;
    return NT_SUCCESS(status) ? ERROR_SUCCESS : ::RtlNtStatusToDosError(status);
}

// The system's refusal of the POSIX disposition: a system before it (an unknown class), or a file
// system or redirector without it.
bool RefusesPosixDisposition(NTSTATUS status)
{
    return status == kStatusInvalidInfoClass || status == kStatusNotImplemented || status == kStatusInvalidParameter ||
           status == kStatusNotSupported || status == kStatusInvalidDeviceRequest;
}

// Opens the entry name of the folder parent as itself (a link, not its target).
DWORD OpenRelative(HANDLE parent, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG options,
                   Common::UniqueHandle& entry)
{
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<PWSTR>(name.c_str());
    // UNICODE_STRING counts bytes, not characters, without a terminator: a five-character name
    // gives Length 10.
    objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    OBJECT_ATTRIBUTES attributes;
    // The name is looked up inside the folder parent refers to, not by a path resolved again from
    // the root, so a folder held open cannot be swapped beneath it.
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    // FILE_SYNCHRONOUS_IO_NONALERT requires SYNCHRONIZE access; FILE_OPEN fails when the entry
    // does not exist, and FILE_OPEN_REPARSE_POINT opens a link itself.
    const NTSTATUS status = ::NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, share, FILE_OPEN,
        options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    // On failure the returned handle is not kept, so entry ends up empty.
    entry.Reset(NT_SUCCESS(status) ? handle : nullptr);
    return ErrorOf(status);
}

// The parts of the open entry's security descriptor that information names, read into a buffer of the
// size the first call asks for.
DWORD ReadSecurityDescriptor(HANDLE entry, SECURITY_INFORMATION information, std::vector<BYTE>& descriptor)
{
    // 256 bytes is a first guess; the loop grows to the size reported, and stops when that would
    // not grow the buffer, so it cannot spin.
    descriptor.assign(256, 0);
    DWORD needed = 0;
    while (!::GetKernelObjectSecurity(entry, information, descriptor.data(), static_cast<DWORD>(descriptor.size()),
                                      &needed))
    {
        const DWORD error = ::GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER || needed <= descriptor.size())
            return error;
        descriptor.resize(needed);
    }
    return ERROR_SUCCESS;
}

bool IsDotEntry(const wchar_t* name, size_t length)
{
    return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

// Appends the entries of a listing buffer of used bytes; an entry reaching past them ends it.
void AppendEntries(const char* buffer, ULONG used, FolderEntries& entries)
{
    // Each record is a fixed header followed by FileNameLength bytes of unterminated name;
    // NextEntryOffset of 0 ends the chain.
    const ULONG header = FIELD_OFFSET(FILE_DIRECTORY_INFORMATION, FileName);
    ULONG offset = 0;
    for (;;)
    {
        if (offset + header > used)
            return;
        const FILE_DIRECTORY_INFORMATION* entry = reinterpret_cast<const FILE_DIRECTORY_INFORMATION*>(buffer + offset);
        if (offset + header + entry->FileNameLength > used)
            return;
        const size_t length = entry->FileNameLength / sizeof(wchar_t);
        // Dropping . and .. keeps callers from treating the folder itself or its parent as an
        // entry.
        if (!IsDotEntry(entry->FileName, length))
            entries.push_back(FolderEntry{std::wstring(entry->FileName, length), entry->FileAttributes});
        if (entry->NextEntryOffset == 0)
            return;
        offset += entry->NextEntryOffset;
    }
}

}  // namespace

DWORD FileSystemApi::GetEntryAttributes(const std::wstring& path) const
{
    // Goes by path, unlike the handle-based reads, so it sees what the name leads to now; failure
    // returns INVALID_FILE_ATTRIBUTES.
    return ::GetFileAttributesW(ExtendedPath(path).c_str());
}

DWORD FileSystemApi::OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const
{
    // Not sharing deletion keeps the folder from being deleted or renamed while held; backup
    // semantics is needed to open a folder at all.
    folder.Reset(::CreateFileW(ExtendedPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (folder.IsValid())
        return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    // CreateFileW reports a pending deletion as ERROR_ACCESS_DENIED; the thread's last NT status
    // tells the two apart.
    return error == ERROR_ACCESS_DENIED && ::RtlGetLastNtStatus() == kStatusDeletePending ? ERROR_DELETE_PENDING
                                                                                          : error;
}

DWORD FileSystemApi::OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                               Common::UniqueHandle& entry) const
{
    // Folders are held without sharing deletion, so they cannot be renamed or removed meanwhile;
    // files opened here do share it.
    if (folder)
        return OpenRelative(parent, name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_DIRECTORY_FILE, entry);
    return OpenRelative(parent, name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, entry);
}

DWORD FileSystemApi::OpenFileSharingRead(HANDLE parent, const std::wstring& name, ACCESS_MASK access,
                                         Common::UniqueHandle& file) const
{
    // Sharing only read keeps others from writing, renaming or deleting the file while held; a
    // folder of that name fails to open.
    return OpenRelative(parent, name, access, FILE_SHARE_READ, FILE_NON_DIRECTORY_FILE, file);
}

DWORD FileSystemApi::ReadAttributes(HANDLE entry, DWORD& attributes) const
{
    AttributeTagInformation information = {};
    IO_STATUS_BLOCK io = {};
    const NTSTATUS status =
        ::NtQueryInformationFile(entry, &io, &information, sizeof(information), kFileAttributeTagInformation);
    // On failure information stays zeroed, so attributes reads 0 and only the returned error tells
    // it apart.
    attributes = information.attributes;
    return ErrorOf(status);
}

DWORD FileSystemApi::ReadOwner(HANDLE entry, std::vector<BYTE>& owner) const
{
    std::vector<BYTE> descriptor;
    const DWORD error = ReadSecurityDescriptor(entry, OWNER_SECURITY_INFORMATION, descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    PSID sid = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(descriptor.data(), &sid, &defaulted))
        return ::GetLastError();
    // With no owner or an invalid one, owner is left untouched and the call still succeeds.
    if (sid != nullptr && ::IsValidSid(sid))
    {
        const BYTE* bytes = static_cast<const BYTE*>(sid);
        owner.assign(bytes, bytes + ::GetLengthSid(sid));
    }
    return ERROR_SUCCESS;
}

DWORD FileSystemApi::ReadAccessList(HANDLE entry, std::vector<BYTE>& accessList) const
{
    std::vector<BYTE> descriptor;
    const DWORD error = ReadSecurityDescriptor(entry, DACL_SECURITY_INFORMATION, descriptor);
    if (error != ERROR_SUCCESS)
        return error;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL acl = nullptr;
    if (!::GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted))
        return ::GetLastError();
    accessList.clear();
    // A missing or NULL DACL yields an empty list, which OnlyAdministratorsMay answers false for.
    if (present && acl != nullptr)
    {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(acl);
        accessList.assign(bytes, bytes + acl->AclSize);
    }
    return ERROR_SUCCESS;
}

DWORD FileSystemApi::ReadLinkCount(HANDLE entry, DWORD& links) const
{
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!::GetFileInformationByHandle(entry, &information))
        return ::GetLastError();
    // nNumberOfLinks counts hard links: 1 means the file has no other name.
    links = information.nNumberOfLinks;
    return ERROR_SUCCESS;
}

DWORD FileSystemApi::ListEntries(HANDLE folder, FolderEntries& entries) const
{
    // ULONGLONG elements keep the buffer aligned for records holding 64-bit fields.
    std::vector<ULONGLONG> buffer(kListingBufferSize / sizeof(ULONGLONG));
    // restart is TRUE only on the first call; later calls continue where the last one stopped.
    for (BOOLEAN restart = TRUE;; restart = FALSE)
    {
        IO_STATUS_BLOCK io = {};
        const NTSTATUS status =
            ::NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &io, buffer.data(), kListingBufferSize,
                                   FileDirectoryInformation, FALSE, nullptr, restart);
        // STATUS_NO_MORE_FILES is a warning, so NT_SUCCESS is false for it and it must be caught
        // before the error branch; success with nothing written also ends the listing.
        if (status == kStatusNoMoreFiles || (NT_SUCCESS(status) && io.Information == 0))
            return ERROR_SUCCESS;
        if (!NT_SUCCESS(status))
            return ErrorOf(status);
        AppendEntries(reinterpret_cast<const char*>(buffer.data()), static_cast<ULONG>(io.Information), entries);
    }
}

DWORD FileSystemApi::Delete(HANDLE entry, Disposition& disposition) const
{
    // Unless an earlier call settled on Plain, POSIX deletion goes first: any answer but a
    // refusal, success or another error, fixes Posix and is returned as is.
    if (disposition != Disposition::Plain)
    {
        const NTSTATUS status = SetDisposition(entry, true);
        if (!RefusesPosixDisposition(status))
        {
            disposition = Disposition::Posix;
            return ErrorOf(status);
        }
        disposition = Disposition::Plain;
    }
    return ErrorOf(SetDisposition(entry, false));
}

NTSTATUS FileSystemApi::SetDisposition(HANDLE entry, bool posix) const
{
    IO_STATUS_BLOCK io = {};
    if (posix)
    {
        DispositionInformationEx information = {kDispositionDelete | kDispositionPosixSemantics};
        return ::NtSetInformationFile(entry, &io, &information, sizeof(information), kFileDispositionInformationEx);
    }
    DispositionInformation information = {TRUE};
    return ::NtSetInformationFile(entry, &io, &information, sizeof(information), kFileDispositionInformation);
}

DWORD FileSystemApi::DeleteOnClose(HANDLE parent, const std::wstring& name) const
{
    Common::UniqueHandle file;
    // The handle closes on return, deleting the file within parent; the result only reports
    // whether the open worked.
    return OpenRelative(parent, name, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        FILE_DELETE_ON_CLOSE | FILE_NON_DIRECTORY_FILE, file);
}

void FileSystemApi::FolderHeld(const std::wstring&) const {}

const FileSystemApi& SystemFileSystem()
{
    // A function-local static: one instance, made on first use and shared by every caller.
    static const FileSystemApi system;
    return system;
}

}  // namespace RemovalTool
