/*
 * Turns paths into the forms the system's path calls take: a long path into the "\\?\" form
 * through its absolute form, and a folder path without its closing backslash.
 */
#include "removal_tool/long_path.h"

#include <windows.h>

#include <cwchar>

namespace RemovalTool {

namespace {

const size_t kPlainPathLimit = MAX_PATH - 12;

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

bool IsDevicePath(const std::wstring& path)
{
    return StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\");
}

bool IsDrivePath(const std::wstring& path)
{
    return path.size() >= 3 && path[1] == L':' && path[2] == L'\\';
}

bool IsUncPath(const std::wstring& path)
{
    return StartsWith(path, L"\\\\") && !IsDevicePath(path);
}

// The absolute, normalised form of the path (no "." or ".." parts, backslashes only), or the empty
// string when Windows cannot give it.
std::wstring FullPath(const std::wstring& path)
{
    // The first buffer fits the path plus MAX_PATH characters; when that is too small,
    // GetFullPathNameW returns the size it needs, terminating zero included, and the call is made
    // once more with that size.
    std::wstring full(path.size() + MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size())
    {
        full.assign(length + 1, L'\0');
        length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    if (length == 0 || length >= full.size())
        return std::wstring();
    full.resize(length);
    return full;
}

}  // namespace

std::wstring ExtendedPath(const std::wstring& path)
{
    // A short path that is already absolute, on a drive or a share, skips the system call.
    if (path.empty() || IsDevicePath(path) || (path.size() < kPlainPathLimit && (IsDrivePath(path) || IsUncPath(path))))
        return path;
    const std::wstring full = FullPath(path);
    // A relative path whose absolute form stays short is returned as given, not as its absolute
    // form.
    if (full.size() < kPlainPathLimit)
        return path;
    if (IsDrivePath(full))
        return L"\\\\?\\" + full;
    if (IsUncPath(full))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return path;
}

std::wstring WithoutClosingBackslash(const std::wstring& path)
{
    // "C:\a\" becomes "C:\a"; "C:\" and a lone "\" are kept.
    if (path.size() > 1 && path.back() == L'\\' && path[path.size() - 2] != L':')
        return path.substr(0, path.size() - 1);
    return path;
}

}  // namespace RemovalTool
