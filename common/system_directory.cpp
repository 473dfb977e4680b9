/*
 * Builds the system directory path with GetSystemDirectoryW and loads named libraries by the
 * absolute path made from it; an empty path or directory yields an empty LoadedLibrary.
 */
#include "common/system_directory.h"

#include <windows.h>

#include <vector>

namespace Common {

std::wstring GetSystemDirectoryPath()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1, L'\0');
    UINT length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    // When the buffer is too small the call answers the size it needs, so one retry in a buffer
    // that large suffices; zero or a second overflow gives up.
    if (length >= buffer.size())
    {
        buffer.assign(length + 1, L'\0');
        length = ::GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
    }
    if (length == 0 || length >= buffer.size())
        return std::wstring();
    std::wstring directory(buffer.data(), length);
    // A closing backslash lets a file name be appended directly.
    if (directory.back() != L'\\')
        directory += L'\\';
    return directory;
}

LoadedLibrary LoadLibraryAt(const std::wstring& path)
{
    if (path.empty())
        return LoadedLibrary();
    return LoadedLibrary(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

LoadedLibrary LoadSystemLibrary(const wchar_t* fileName)
{
    const std::wstring directory = GetSystemDirectoryPath();
    if (directory.empty())
        return LoadedLibrary();
    return LoadLibraryAt(directory + fileName);
}

}  // namespace Common
