#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "removal_tool/msi_library.h"

namespace RemovalTool {

// Module id -> Windows Installer upgrade code, and module id -> installed product code.
typedef std::map<int, std::wstring> ModuleUpgradeCodes;
typedef std::map<int, std::wstring> InstalledModules;

// Records, in ascending module id, the product code of the first installed product related to each
// module's upgrade code, as the Windows Installer of msi answers. Modules without an installed product
// are not recorded. When the installer cannot be asked, InstallerUnavailable: no module could be told
// installed or not.
void DetectInstalledModules(const MsiLibrary& msi, const ModuleUpgradeCodes& upgradeCodes, InstalledModules& installed);

// The same with the system's msi.dll.
void DetectInstalledModules(const ModuleUpgradeCodes& upgradeCodes, InstalledModules& installed);

// The same for a finder: its module upgrade codes into its found products.
template <class Finder>
void DetectInstalledModules(const MsiLibrary& msi, Finder& finder)
{
    DetectInstalledModules(msi, finder.GetModuleUpgradeCodes(), finder.FoundProducts());
}

// Uninstalls the first installed product related to the upgrade code through msiexec. Returns 0 when
// nothing is installed under it or the uninstall succeeded (a restart being needed, 3010 or 1641,
// included); otherwise msiexec's exit code, or the Windows error code that kept msiexec from running
// or its exit code from being read. When the installer cannot be asked, InstallerUnavailable.
DWORD UninstallByUpgradeCode(const MsiLibrary& msi, const std::wstring& upgradeCode);

// The same with the system's msi.dll.
DWORD UninstallByUpgradeCode(const std::wstring& upgradeCode);

// Uninstalls one product through msiexec, with the same results. A product code that is not a braced
// GUID never reaches a command line: ERROR_INVALID_PARAMETER.
DWORD UninstallProduct(const std::wstring& productCode);

// The same, with the msiexec to start given as the quoted program at the start of its command line.
DWORD UninstallProduct(const std::wstring& productCode, const std::wstring& quotedMsiexec);

// True for a braced GUID of 38 characters: "{" 8-4-4-4-12 hexadecimal digits "}".
bool IsBracedGuid(const std::wstring& text);

}  // namespace RemovalTool
