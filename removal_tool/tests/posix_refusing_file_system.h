#pragma once

// A file system without the POSIX disposition, as Windows before 10 1607, a FAT volume or a network
// redirector is: it refuses that with the status given and takes the plain one. It lists each folder in
// name order, as NTFS does, shows the entries named in listedAsLinks as links, and counts the requests it
// is asked.

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "removal_tool/file_system_api.h"

namespace RemovalToolTests {

const NTSTATUS kStatusNotSupported = static_cast<NTSTATUS>(0xC00000BB);

class PosixRefusingFileSystem : public RemovalTool::FileSystemApi
{
public:
    explicit PosixRefusingFileSystem(NTSTATUS refusal = kStatusNotSupported) : m_refusal(refusal) {}

    DWORD ListEntries(HANDLE folder, RemovalTool::FolderEntries& entries) const override
    {
        const size_t before = entries.size();
        const DWORD error = FileSystemApi::ListEntries(folder, entries);
        std::sort(entries.begin() + before, entries.end(),
                  [](const RemovalTool::FolderEntry& a, const RemovalTool::FolderEntry& b) { return a.name < b.name; });
        for (auto entry = entries.begin() + before; entry != entries.end(); ++entry)
        {
            if (listedAsLinks.count(entry->name))
                entry->attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        }
        return error;
    }

    NTSTATUS SetDisposition(HANDLE entry, bool posix) const override
    {
        if (!posix)
            return FileSystemApi::SetDisposition(entry, false);
        ++posixRequests;
        return m_refusal;
    }

    DWORD DeleteOnClose(HANDLE parent, const std::wstring& name) const override
    {
        deletedOnClose.push_back(name);
        return FileSystemApi::DeleteOnClose(parent, name);
    }

    std::set<std::wstring> listedAsLinks;
    mutable int posixRequests = 0;
    mutable std::vector<std::wstring> deletedOnClose;  // the names deleted in one request

private:
    NTSTATUS m_refusal;
};

}  // namespace RemovalToolTests
