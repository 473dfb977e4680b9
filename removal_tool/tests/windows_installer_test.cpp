/*
 * Runs the Windows Installer functions against real packages from the test data. Each test
 * installs a package with a quiet msiexec run, then checks that detection by upgrade code finds
 * its product code and that the removal tool's uninstall removes it or passes on msiexec's result.
 * Install, Detect and RunMsiexec hold the shared setup. The last tests cover product codes that
 * must never reach msiexec, and a msiexec that cannot be started or is not the system's own.
 */
#include "removal_tool/processes.h"
#include "removal_tool/windows_installer.h"

#include "removal_tool/tests/system_test_data.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace {

// The packages of the test data (see system_functions.cmake): each has one 64-bit component.
struct TestPackage
{
    // A file name under SystemTestData(), given to msiexec /i.
    const wchar_t* file;
    const wchar_t* productCode;
    const wchar_t* upgradeCode;
    // The file the package puts in place, checked after the install and again after the uninstall.
    const wchar_t* installedFile;
};

const TestPackage kModule = {L"module.msi", L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A101}",
                             L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1FF}",
                             L"C:\\Program Files\\Velk Test module\\payload.txt"};
// Its uninstall fails in a custom action.
const TestPackage kRefusing = {L"refusing.msi", L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A201}",
                               L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A2FF}",
                               L"C:\\Program Files\\Velk Test refusing\\payload.txt"};
// Its uninstall asks for a restart.
const TestPackage kRestarting = {L"restarting.msi", L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A301}",
                                 L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A3FF}",
                                 L"C:\\Program Files\\Velk Test restarting\\payload.txt"};

// A well-formed braced GUID that no test package uses: upgrade-code lookups find nothing, and
// msiexec answers it with 1605.
const wchar_t kUnknownCode[] = L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A999}";

DWORD RunMsiexec(const std::wstring& arguments)
{
    // Starts at 0xFFFFFFFF rather than 0, so a code that is never written cannot pass for
    // msiexec's success.
    DWORD exitCode = 0xFFFFFFFF;
    RunProcessAndWait(QuotedSystemProgram(L"msiexec.exe") + L" /quiet /norestart " + arguments, exitCode);
    return exitCode;
}

void Install(const TestPackage& package)
{
    const std::wstring path = SystemTestData() + package.file;
    // An ASSERT inside a helper returns only from the helper; the calling test goes on and fails
    // at its own checks.
    ASSERT_TRUE(PathExists(path)) << "test package missing";
    ASSERT_EQ(0u, RunMsiexec(L"/i \"" + path + L"\""));
    ASSERT_TRUE(PathExists(package.installedFile));
}

InstalledModules Detect(const ModuleUpgradeCodes& upgradeCodes)
{
    InstalledModules installed;
    DetectInstalledModules(upgradeCodes, installed);
    return installed;
}

TEST(WindowsInstaller, DetectsAndUninstallsAModuleByItsUpgradeCode)
{
    // Module 2 is the package about to be installed, 3 a code with nothing under it, and 4 an
    // empty code; only module 2 may ever be recorded.
    const ModuleUpgradeCodes upgradeCodes = {{2, kModule.upgradeCode}, {3, kUnknownCode}, {4, L""}};
    EXPECT_TRUE(Detect(upgradeCodes).empty());

    Install(kModule);
    EXPECT_EQ((InstalledModules{{2, kModule.productCode}}), Detect(upgradeCodes));

    EXPECT_EQ(0u, UninstallByUpgradeCode(kModule.upgradeCode));
    EXPECT_TRUE(Detect(upgradeCodes).empty());
    EXPECT_FALSE(PathExists(kModule.installedFile));
}

TEST(WindowsInstaller, AFailedUninstallGivesMsiexecsCode)
{
    Install(kRefusing);
    // ERROR_INSTALL_FAILURE is 1603, msiexec's own code for the failing custom action; the product
    // stays detected afterwards.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_FAILURE), UninstallByUpgradeCode(kRefusing.upgradeCode));
    EXPECT_EQ((InstalledModules{{0, kRefusing.productCode}}), Detect({{0, kRefusing.upgradeCode}}));
}

TEST(WindowsInstaller, AnUninstallThatNeedsARestartSucceeds)
{
    Install(kRestarting);
    // Run directly, msiexec reports 3010. The package is then installed again to show that
    // UninstallByUpgradeCode turns the same uninstall into 0.
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS_REBOOT_REQUIRED),
              RunMsiexec(std::wstring(L"/uninstall ") + kRestarting.productCode))
        << "msiexec itself reports the restart";

    Install(kRestarting);
    EXPECT_EQ(0u, UninstallByUpgradeCode(kRestarting.upgradeCode));
    EXPECT_TRUE(Detect({{0, kRestarting.upgradeCode}}).empty());
}

TEST(WindowsInstaller, NothingInstalledUnderAnUpgradeCodeIsNothingToDo)
{
    EXPECT_EQ(0u, UninstallByUpgradeCode(kUnknownCode));
    // An empty upgrade code finds no related product either, so 0 comes back without msiexec being
    // started.
    EXPECT_EQ(0u, UninstallByUpgradeCode(L""));
}

TEST(WindowsInstaller, AnUnknownProductCodeGivesMsiexecs1605)
{
    EXPECT_EQ(static_cast<DWORD>(ERROR_UNKNOWN_PRODUCT), UninstallProduct(kUnknownCode));
}

// A msiexec.exe beside the test program (the first place CreateProcessW would look for a bare name)
// must not be run: the copy of the helper program placed there would end with 99.
TEST(WindowsInstaller, AnMsiexecPlantedBesideTheProgramIsNotRun)
{
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring planted = module;
    planted = planted.substr(0, planted.rfind(L'\\') + 1) + L"msiexec.exe";
    ASSERT_TRUE(::CopyFileW(TestHelperProgram().c_str(), planted.c_str(), FALSE));

    // 1605 can only come from the system's msiexec; the planted copy, given "/quiet ...", would
    // end with 99.
    EXPECT_EQ(static_cast<DWORD>(ERROR_UNKNOWN_PRODUCT), UninstallProduct(kUnknownCode));
    ::DeleteFileW(planted.c_str());
}

TEST(WindowsInstaller, AnMsiexecThatCannotBeStartedIsAFailure)
{
    // A program in a folder that does not exist cannot be started, so a Windows error code comes
    // back. An empty program text is refused with ERROR_FILE_NOT_FOUND before anything runs.
    EXPECT_NE(0u, UninstallProduct(kUnknownCode, L"\"C:\\no such folder\\msiexec.exe\""));
    EXPECT_NE(0u, UninstallProduct(kUnknownCode, L""));
}

TEST(WindowsInstaller, OnlyABracedGuidReachesTheCommandLine)
{
    struct Case
    {
        const wchar_t* text;
        bool guid;
    };
    // Lower-case hex digits are accepted. The rejected forms are: no braces, 31 or 33 digits in
    // the last group, a wrong separator, a non-hex digit, trailing quote and ampersand, and
    // appended arguments.
    const Case cases[] = {
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A101}", true},
        {L"{8c1d7f40-3b2a-4e51-9a0c-5d2e61b7a101}", true},
        {L"", false},
        {L"8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A101", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A10}", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1011}", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C+5D2E61B7A101}", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1G1}", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A1}\"&", false},
        {L"{8C1D7F40-3B2A-4E51-9A0C-5D2E61B7A101} /i C:\\x.msi", false},
    };
    for (const Case& c : cases)
    {
        // The streamed size shows which case failed, since the text itself is wide.
        EXPECT_EQ(c.guid, IsBracedGuid(c.text)) << std::wstring(c.text).size();
        if (!c.guid)
        {
            // Each rejected text gets ERROR_INVALID_PARAMETER before any command line is built.
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), UninstallProduct(c.text));
        }
    }
}

}  // namespace
