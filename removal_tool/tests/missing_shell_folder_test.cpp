#include "removal_tool/product_paths.h"

#include "common/win_handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RemovalTool;

namespace {

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const wchar_t kMissing[] = L"C:\\velk-missing-special-folder";

void PointFolderAt(HKEY root, const wchar_t* valueName, const wchar_t* path)
{
    for (const wchar_t* subkey : {kUserShellFolders, kShellFolders})
    {
        Common::RegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegCreateKeyExW(root, subkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr));
        const DWORD bytes = static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t));
        EXPECT_EQ(ERROR_SUCCESS,
                  ::RegSetValueExW(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), bytes));
    }
}

}  // namespace

// The shell cannot give a special folder whose configured location does not exist (and the builders
// never ask it to create one). Every path built on such a folder is empty: never a path relative to
// the current drive or folder.
TEST(MissingSpecialFolder, PathsBuiltOnItAreEmpty)
{
    PointFolderAt(HKEY_LOCAL_MACHINE, L"Common AppData", kMissing);
    PointFolderAt(HKEY_CURRENT_USER, L"AppData", kMissing);
    PointFolderAt(HKEY_LOCAL_MACHINE, L"Common Desktop", kMissing);

    ASSERT_EQ(L"", GetSpecialFolder(CSIDL_COMMON_APPDATA)) << "the shell still names the folder";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(kMissing)) << "asking must not create it";

    EXPECT_EQ(L"", GetCommonAppDataFolder<VelkPdf7>());
    EXPECT_EQ(L"", GetCommonAppDataCompanyFolder<VelkPdf7>());
    EXPECT_EQ(L"", GetStatisticsDllPath<VelkPdf7>());
    EXPECT_EQ(L"", GetAppDataFolder<VelkPdf5>());
    EXPECT_EQ(L"", GetAppDataCompanyFolder<VelkPdf5>());
    EXPECT_EQ(L"", GetQuickLaunchFolder());
    EXPECT_EQ(L"", GetCommonDesktopFolder());

    // The folders that are still there are unaffected.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PROGRAM_FILES) + L"\\Velk PDF 7\\", GetProgramFilesFolder<VelkPdf7>());
    EXPECT_NE(L"", GetSpecialFolder(CSIDL_PROGRAM_FILES));
}

TEST(MissingSpecialFolder, AppendingToAnEmptyFolderGivesNothing)
{
    EXPECT_EQ(L"", AppendFolderName(L"", L"Velk PDF 7"));
    EXPECT_EQ(L"", AppendFolderName(L"C:\\ProgramData", L""));
    EXPECT_EQ(L"C:\\ProgramData\\Velk PDF 7\\", AppendFolderName(L"C:\\ProgramData", L"Velk PDF 7"));
}
