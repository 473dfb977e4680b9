/*
 * Keeps the placement archive on disk. SavePlacementFile writes the archive to a temporary file
 * created in the target's folder, then moves it over the target, deleting the temporary file on
 * any failure. LoadPlacementFile reads at most the first 4096 bytes and hands the bytes actually
 * read to ReadPlacementArchive.
 */
#include "gui_framework/placement_file.h"

#include <windows.h>

#include <vector>

#include "common/win_handles.h"

namespace GuiFramework {
namespace {

// The folder part of a path ("." for a bare file name).
std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return L".";
    // A root keeps its slash: "\a" gives "\" and "C:\a" gives "C:\", while "C:\x\a" gives "C:\x".
    if (slash == 0 || (slash == 2 && path[1] == L':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const std::vector<uint8_t>& bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size() && FlushFileBuffers(file);
}

}  // namespace

bool SavePlacementFile(const std::wstring& path, const WindowPlacementRecord& record)
{
    // GetTempFileNameW with 0 creates the file itself, so CREATE_ALWAYS below reopens it empty;
    // the temporary name has MAX_PATH characters at most.
    wchar_t temporary[MAX_PATH + 1] = {};
    if (!GetTempFileNameW(FolderOf(path).c_str(), L"wpl", 0, temporary))
        return false;
    const std::vector<uint8_t> bytes = WritePlacementArchive(record);
    Common::UniqueHandle file(
        CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    bool saved = file.IsValid() && WriteAll(file.Get(), bytes);
    // The file is closed before the move, which needs the handle gone; a failed close also fails
    // the save.
    saved = file.Close() && saved;
    saved = saved && MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!saved)
        DeleteFileW(temporary);
    return saved;
}

bool LoadPlacementFile(const std::wstring& path, WindowPlacementRecord& record)
{
    const Common::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return false;
    // The archive is 63 bytes; whatever follows it is not read.
    std::vector<uint8_t> bytes(4096);
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return false;
    return ReadPlacementArchive(bytes.data(), read, record);
}

}  // namespace GuiFramework
