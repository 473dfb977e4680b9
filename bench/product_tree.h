// The product tree the removal benchmarks plant: 20,000 files of one byte in 2,000 folders, 40 folders
// of 49 sub-folders each, ten files in every folder.
#pragma once

#include <windows.h>

#include <cwchar>
#include <string>

#include "common/win_handles.h"

namespace ProductTree {

const int kTopFolders = 40;
const int kSubFoldersPerTop = 49;
const int kFilesPerFolder = 10;
const int kFolders = kTopFolders * (1 + kSubFoldersPerTop);
const int kFiles = kFolders * kFilesPerFolder;

inline std::wstring Numbered(const wchar_t* prefix, int n)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%ls%04d", prefix, n);
    return text;
}

inline bool MakeFile(const std::wstring& path)
{
    Common::UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() && WriteFile(file.Get(), "x", 1, &written, nullptr);
}

inline bool MakeFolderWithFiles(const std::wstring& folder)
{
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        return false;
    for (int f = 0; f < kFilesPerFolder; ++f)
    {
        if (!MakeFile(folder + Numbered(L"\\file", f) + L".dat"))
            return false;
    }
    return true;
}

// Plants the tree in the folder (a path ending with a backslash), which must not exist yet.
inline bool Make(const std::wstring& root)
{
    if (!CreateDirectoryW(root.c_str(), nullptr))
        return false;
    for (int t = 0; t < kTopFolders; ++t)
    {
        const std::wstring top = root + Numbered(L"folder", t);
        if (!MakeFolderWithFiles(top))
            return false;
        for (int s = 0; s < kSubFoldersPerTop; ++s)
        {
            if (!MakeFolderWithFiles(top + Numbered(L"\\sub", s)))
                return false;
        }
    }
    return true;
}

}  // namespace ProductTree
