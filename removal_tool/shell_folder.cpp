/*
 * Builds paths from shell special folders, giving the empty string for any part it cannot name.
 */
#include "removal_tool/shell_folder.h"

#include <windows.h>

#include <shlobj.h>

namespace RemovalTool {

std::wstring GetSpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return std::wstring();
    // Guarantees a terminator within the buffer before it is copied.
    buffer[MAX_PATH - 1] = L'\0';
    return buffer;
}

std::wstring AppendFolderName(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || name.empty())
        return std::wstring();
    return folder + L"\\" + name + L"\\";
}

}  // namespace RemovalTool
