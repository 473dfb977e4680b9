#pragma once

// A file system with the POSIX disposition, as NTFS has it from Windows 10 1607 on. Wine refuses that
// disposition (STATUS_NOT_IMPLEMENTED), so under Wine the machine's file system takes the walk's plain
// branch alone. This one makes the POSIX disposition of what Wine has, as NTFS makes it: the entry is
// moved out of its folder at once, into a folder of deleted entries of the volume's own
// ($Extend\$Deleted), where it is deleted when its last handle closes. Its name is free from then on,
// its folder no longer holds it, and every handle to it, the deleting one and any other, stays valid.
//
// What the POSIX disposition refuses on Windows, the plain one refuses under Wine, with the same status:
// a read-only file (STATUS_CANNOT_DELETE; FILE_DISPOSITION_IGNORE_READONLY_ATTRIBUTE is never asked for)
// and a folder that still holds something (STATUS_DIRECTORY_NOT_EMPTY). So the plain disposition is set
// first, and the entry moved through its handle only once it is taken: Wine lets an entry whose deletion
// is pending be moved, and deletes it under its new name. A file that someone holds without sharing
// deletion cannot be opened for deletion at all, with either disposition.

#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/win_handles.h"
#include "removal_tool/file_system_api.h"

namespace RemovalToolTests {

class PosixAcceptingFileSystem : public RemovalTool::FileSystemApi
{
public:
    // Makes a folder of deleted entries of its own in the temporary folder.
    PosixAcceptingFileSystem()
    {
        wchar_t temp[MAX_PATH] = {};
        if (::GetTempPathW(MAX_PATH, temp) == 0)
            throw std::runtime_error("GetTempPathW failed");
        for (int n = 0;; ++n)
        {
            m_deleted = std::wstring(temp) + L"VelkDeletedEntries" + std::to_wstring(n) + L"\\";
            if (::CreateDirectoryW(m_deleted.c_str(), nullptr))
                return;
            if (::GetLastError() != ERROR_ALREADY_EXISTS)
                throw std::runtime_error("cannot make the folder of deleted entries");
        }
    }

    // The folder goes when nothing is left in it.
    ~PosixAcceptingFileSystem() override { ::RemoveDirectoryW(m_deleted.c_str()); }

    PosixAcceptingFileSystem(const PosixAcceptingFileSystem&) = delete;
    PosixAcceptingFileSystem& operator=(const PosixAcceptingFileSystem&) = delete;

    NTSTATUS SetDisposition(HANDLE entry, bool posix) const override
    {
        const NTSTATUS status = FileSystemApi::SetDisposition(entry, false);
        if (!posix || !NT_SUCCESS(status))
            return status;
        ++posixDeletions;
        return MoveToDeleted(entry);
    }

    // The entries deleted by the POSIX disposition whose last handle is still open: those someone else
    // holds.
    std::vector<std::wstring> Lingering() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        const Common::FindHandle find(::FindFirstFileW((m_deleted + L"*").c_str(), &data));
        if (!find.IsValid())
            return names;
        do
        {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (::FindNextFileW(find.Get(), &data));
        return names;
    }

    mutable int posixDeletions = 0;  // the entries deleted by the POSIX disposition

private:
    // Moves the open entry into the folder of deleted entries under a name of its own.
    NTSTATUS MoveToDeleted(HANDLE entry) const
    {
        const std::wstring target = L"\\??\\" + m_deleted + std::to_wstring(m_moved++);
        const ULONG nameBytes = static_cast<ULONG>(target.size() * sizeof(wchar_t));
        std::vector<BYTE> buffer(FIELD_OFFSET(FILE_RENAME_INFORMATION, FileName) + nameBytes + sizeof(wchar_t));
        FILE_RENAME_INFORMATION* information = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
        information->ReplaceIfExists = FALSE;
        information->RootDirectory = nullptr;
        information->FileNameLength = nameBytes;
        memcpy(information->FileName, target.c_str(), nameBytes);
        IO_STATUS_BLOCK io = {};
        return ::NtSetInformationFile(entry, &io, information, static_cast<ULONG>(buffer.size()),
                                      FileRenameInformation);
    }

    std::wstring m_deleted;  // with a closing backslash
    mutable int m_moved = 0;
};

// A file system of a test's table, with the name its failures are traced under.
struct NamedFileSystem
{
    const char* name;
    const RemovalTool::FileSystemApi* files;
};

}  // namespace RemovalToolTests
