/*
 * Checks product version lookup through the Windows Installer, using a real package installed with
 * the system's msiexec. It also checks that MsiLibrary loads msi.dll from the system folder even
 * when a copy named msi.dll sits beside the test program. The package path comes from the
 * VELK_TEST_DATA variable, and without it the first test stops at its file check.
 */
#include "removal_tool/msi_library.h"
#include "removal_tool/product_version.h"

#include "common/system_directory.h"
#include "common/win_handles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace RemovalTool;

namespace {

// The package built with the tests: "Velk PDF 7" main module, 7.2.3.4.
const wchar_t kPackageProductCode[] = L"{5D1C3F7A-0B2E-4C8D-9A61-7E2F4B3C1D05}";

// Empty when VELK_TEST_DATA is unset or too long for the buffer, which makes the test's existence
// check fail.
std::wstring PackagePath()
{
    wchar_t data[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VELK_TEST_DATA", data, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(data) + L"\\removal_version\\velk7_main_module.msi";
}

// Runs the system's msiexec with the arguments and returns its exit code (~0u when it cannot start).
DWORD RunMsiexec(const std::wstring& arguments)
{
    // GetSystemDirectoryPath's result ends with a backslash, as this direct concatenation needs.
    const std::wstring msiexec = Common::GetSystemDirectoryPath() + L"msiexec.exe";
    std::wstring commandLine = L"\"" + msiexec + L"\" " + arguments;
    // CreateProcessW may write into its command line, so it is given a writable, null-terminated
    // copy.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    // Naming the program as well as giving the command line keeps CreateProcessW from searching
    // other folders for msiexec.
    if (!::CreateProcessW(msiexec.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return ~0u;
    const Common::UniqueHandle process(started.hProcess);
    const Common::UniqueHandle thread(started.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    // Stays ~0u if GetExitCodeProcess fails.
    DWORD exitCode = ~0u;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode;
}

}  // namespace

TEST(ProductVersion, InstalledPackageReportsItsVersion)
{
    const std::wstring package = PackagePath();
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(package.c_str())) << "test package missing";

    EXPECT_EQ(L"0.0.0.0", GetProductVersion(kPackageProductCode)) << "not installed yet";

    // /quiet runs the install without a user interface and /norestart forbids a restart. An exit
    // code of 0 is required before any version is checked.
    ASSERT_EQ(0u, RunMsiexec(L"/i \"" + package + L"\" /quiet /norestart"));
    EXPECT_EQ(L"7.2.3.4", QueryProductVersionString(kPackageProductCode));
    EXPECT_EQ(L"7.2.3.4", GetProductVersion(kPackageProductCode));
    // Asked again, the installer is asked again.
    EXPECT_EQ(L"7.2.3.4", GetProductVersion(kPackageProductCode));
}

TEST(ProductVersion, UnknownOrEmptyProductCodeGivesZero)
{
    EXPECT_EQ(L"0.0.0.0", GetProductVersion(L"{00000000-1111-2222-3333-444444444444}"));
    EXPECT_EQ(L"", QueryProductVersionString(L"{00000000-1111-2222-3333-444444444444}"));
    EXPECT_EQ(L"0.0.0.0", GetProductVersion(L""));
    EXPECT_EQ(L"0.0.0.0", GetProductVersion(L"not a product code"));
}

TEST(MsiLibrary, LoadsOnlyTheSystemCopy)
{
    // A msi.dll planted beside the program (any other library will do as the plant).
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(0u, ::GetModuleFileNameW(nullptr, program, MAX_PATH));
    std::wstring planted(program);
    // Keeps the program's folder with its trailing backslash and names the copy msi.dll.
    planted = planted.substr(0, planted.rfind(L'\\') + 1) + L"msi.dll";
    const std::wstring system = Common::GetSystemDirectoryPath();
    ASSERT_TRUE(::CopyFileW((system + L"version.dll").c_str(), planted.c_str(), FALSE));

    {
        // The block ends the MsiLibrary before the planted copy is deleted.
        const MsiLibrary msi;
        ASSERT_TRUE(msi.IsLoaded());
        EXPECT_NE(nullptr, msi.GetOrdinal(kMsiProductInfoOrdinal));
        EXPECT_NE(nullptr, msi.GetOrdinal(kMsiRelatedProductsOrdinal));

        const HMODULE loaded = ::GetModuleHandleW(L"msi.dll");
        ASSERT_NE(nullptr, loaded);
        wchar_t path[MAX_PATH] = {};
        ASSERT_NE(0u, ::GetModuleFileNameW(loaded, path, MAX_PATH));
        // Compared without regard to case, because the loaded path may differ in case from the one
        // built here.
        EXPECT_EQ(0, _wcsicmp((system + L"msi.dll").c_str(), path));
    }
    ::DeleteFileW(planted.c_str());
}
