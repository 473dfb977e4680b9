/*
 * Asks Windows for the system directory, retrying once with the size it reports.
 */
#include "removal_tool/system_directory.h"

#include <windows.h>

#include <vector>

namespace RemovalTool
{

std::wstring GetSystemDirectoryPath()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1, L'\0');
    UINT length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // A result not smaller than the buffer is the size the path needs; the retry uses one more
    // than that.
    if (length >= buffer.size())
    {
        buffer.assign(length + 1, L'\0');
        length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    // Zero, or a second result that still does not fit, gives the empty string.
    if (length == 0 || length >= buffer.size())
        return std::wstring();
    std::wstring directory(buffer.data(), length);
    if (directory.back() != L'\\')
        directory += L'\\';
    return directory;
}

} // namespace RemovalTool
