#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/win_handles.h"
#include "removal_tool/file_system_api.h"

namespace RemovalTool {

// A file that only an administrator can have put where it is, held so while this lives.
//
// Opens the folder (a path ending with a backslash), each folder of the relative path below it and the
// file at its end (names joined by backslashes), each as itself, never what a link points to, and each
// relative to the one above it; and holds them open: the folders without sharing deletion, the file
// without sharing writing or deletion, so that nobody can write to, rename, move or replace any of them
// meanwhile. The file is an administrator's when every part opened, none is a link (a reparse point by
// its handle or by its path), every part is owned by the Administrators group, SYSTEM or TrustedInstaller
// (IsAdministratorsSid), no access list lets anyone else change a part (OnlyAdministratorsMay: delete,
// rename or move it, change its access list or owner; add to or take from a folder below the top one;
// write to the file), and the file has no other name (a hard link); the first part that is not so ends
// the opening, and nothing is held.
class AdministratorsFile
{
public:
    AdministratorsFile(const std::wstring& folder, const std::wstring& relative,
                       const FileSystemApi& files = SystemFileSystem());

    AdministratorsFile(const AdministratorsFile&) = delete;
    AdministratorsFile& operator=(const AdministratorsFile&) = delete;

    // True when the file is an administrator's, and held.
    bool IsHeld() const { return !m_parts.empty(); }

    // folder + relative, as given.
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    std::vector<Common::UniqueHandle> m_parts;  // the folder first, the file last
};

}  // namespace RemovalTool
