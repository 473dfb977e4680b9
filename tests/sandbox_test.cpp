// The sandbox every test runs in: removal tests delete things, so no path a test can form may lead out of
// the Wine prefix into the Linux file system.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <windows.h>

namespace {

std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    // On failure the empty string comes back, which the test rejects for that CSIDL.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return L"";
    return path;
}

TEST(Sandbox, NoDriveLeadsToTheLinuxRoot)
{
    DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
    {
        // Bit i of the mask is drive 'A'+i, with bit 0 being A.
        if (!(drives & (1u << i)))
            continue;
        wchar_t root[] = {wchar_t(L'A' + i), L':', L'\\', 0};
        // This file can only be seen through a drive that maps the Linux root.
        std::wstring probe = std::wstring(root) + L"etc\\passwd";
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(probe.c_str())) << "drive " << char('A' + i);
    }
    // Z:, Wine's usual drive for the Linux root, must not exist at all.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"Z:\\"));
}

TEST(Sandbox, ShellFoldersAreRealFoldersOnDriveC)
{
    const int folders[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,       CSIDL_APPDATA,
                           CSIDL_LOCAL_APPDATA,    CSIDL_COMMON_APPDATA, CSIDL_COMMON_DESKTOPDIRECTORY,
                           CSIDL_PROGRAM_FILES,    CSIDL_COMMON_PROGRAMS};
    for (int csidl : folders)
    {
        std::wstring path = ShellFolder(csidl);
        ASSERT_FALSE(path.empty()) << "CSIDL " << csidl;
        EXPECT_TRUE(path[0] == L'C' || path[0] == L'c') << "CSIDL " << csidl;
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
        {
            // A reparse point here could lead the folder out of the prefix.
            EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_REPARSE_POINT) << "CSIDL " << csidl << " is a link";
        }
    }
}

TEST(Sandbox, RunsFromInsideThePrefix)
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    // 14 is the length of "C:\velk-tests\", compared case-insensitively.
    EXPECT_EQ(0, _wcsnicmp(module, L"C:\\velk-tests\\", 14)) << "module path";
}

}  // namespace
