#include "removal_tool/product_finder.h"

#include <shlobj.h>
#include <windows.h>

#include "common/win_ex.h"
#include "common/win_handles.h"
#include "common/windows_version.h"
#include "removal_tool/administrators_file.h"
#include "removal_tool/folders.h"
#include "removal_tool/msi_library.h"
#include "removal_tool/processes.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/registry.h"
#include "removal_tool/windows_installer.h"

namespace RemovalTool {
namespace {

void DeleteAppUserModelId(const std::wstring& name)
{
    Common::RegistryKey key;
    if (key.Open(HKEY_CLASSES_ROOT, name.c_str(), KEY_WRITE) == ERROR_SUCCESS)
        ::RegDeleteValueW(key.Get(), L"AppUserModelID");
}

// A shortcut of the folder: the file itself, also where it is a link, deleted through the held folder.
void DeleteShortcut(const std::wstring& folder, const std::wstring& name, const FileSystemApi& files)
{
    DeleteFilesInFolder(folder, {name + L".lnk"}, files);
}

// Product folders under ProgramData let every user create files there, so the statistics library and
// the folders above it must be an administrator's, and stay so until regsvr32, run elevated, has loaded
// it: the library is held (AdministratorsFile) while regsvr32 runs, for at most wait milliseconds. A
// library whose unregistration does not return then keeps regsvr32 running on its own while the removal
// goes on; the library is let go. Where the library is not an administrator's the step is skipped; the
// registry steps remove the product's COM keys in any case.
void UnregisterStatisticsLibrary(const std::wstring& productFolder, const FileSystemApi& files, DWORD wait)
{
    const AdministratorsFile library(productFolder, kStatisticsDllInFolder, files);
    const std::wstring regsvr32 = QuotedSystemProgram(L"regsvr32.exe");
    if (!library.IsHeld() || regsvr32.empty())
        return;
    DWORD exitCode = 0;
    RunProcessAndWait(regsvr32 + L" /u /s \"" + library.Path() + L"\"", exitCode, wait);
}

}  // namespace

template <ProductID N>
void ProductFinder<N>::Remove()
{
    const ProductDefinition& product = GetProductDefinition<N>();
    const std::wstring& name = product.ProductName;
    const FileSystemApi& files = *m_system.files;
    FailedDeletions failed;

    // Without the Windows Installer no module could be uninstalled first: nothing is touched.
    const MsiLibrary msi(m_system.installerLibrary);
    msi.Require<MsiRelatedProductsFunction>(kMsiRelatedProductsOrdinal);

    TerminateProcessesByName(product.ProcessName.c_str());

    // Modules, the highest id first; the installed product is looked up again by its upgrade code.
    for (auto found = m_foundProducts.rbegin(); found != m_foundProducts.rend(); ++found)
    {
        const auto upgradeCode = m_moduleUpgradeCodes.find(found->first);
        if (upgradeCode == m_moduleUpgradeCodes.end())
            continue;
        const auto moduleName = m_moduleNames.find(found->first);
        m_progress(L"Uninstalling: " + (moduleName != m_moduleNames.end() ? moduleName->second : upgradeCode->second));
        const DWORD exitCode = UninstallByUpgradeCode(msi, upgradeCode->second);
        if (exitCode != 0)
            throw static_cast<InstallerExitCode>(exitCode);
    }

    DeleteKeyRecursive(HKEY_LOCAL_MACHINE, product.UninstallKey);

    // The statistics library is unregistered by the system's own regsvr32.
    UnregisterStatisticsLibrary(GetCommonAppDataFolder<N>(), files, m_system.statisticsUnregistrationWait);

    // Shortcut folders the shell cannot name are passed over: an empty base would make the path
    // relative to the current drive or folder.
    const std::wstring desktop = GetCommonDesktopFolder();
    if (!desktop.empty())
        DeleteShortcut(desktop, name, files);

    {
        const Common::WindowsVersion version;
        if (version.GetCode() >= Windows7)
            DeleteAppUserModelId(name);
        DeleteShellOpenKey(name);
        DeleteShellPrintKey(name);
        DeleteKeyRecursive(HKEY_CLASSES_ROOT, name);
        ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSHNOWAIT, nullptr, nullptr);
    }

    const std::wstring quickLaunch = GetQuickLaunchFolder();
    if (!quickLaunch.empty())
        DeleteShortcut(quickLaunch, name, files);

    // The product's Start-menu folder: its two shortcuts, then the folder when nothing else is left in
    // it. A folder that is a link is removed as a link; nothing in its target is touched.
    const std::wstring startMenu = GetCommonProgramsFolder<N>();
    if (FolderOrLinkExists(startMenu, files))
        DeleteFilesAndFolder(startMenu, {name + L".lnk", L"Uninstall or Modify " + name + L".lnk"}, files);

    m_progress(L"Removing files...");
    const std::wstring folders[] = {
        GetCommonAppDataFolder<N>(),  GetAppDataFolder<N>(),      GetCommonAppDataCompanyFolder<N>(),
        GetAppDataCompanyFolder<N>(), GetProgramFilesFolder<N>(),
    };
    for (const std::wstring& folder : folders)
    {
        if (FolderOrLinkExists(folder, files))
            DeleteFolderRecursive(folder, failed, files);
    }

    m_progress(L"Removing registry keys...");
    DeleteKeyRecursive(HKEY_CURRENT_USER, GetSoftwareKey<N>());
    DeleteKeyRecursive(HKEY_LOCAL_MACHINE, GetSoftwareKey<N>());
    DeleteKeyRecursive(HKEY_USERS, GetDefaultUserSoftwareKey<N>());

    m_progress(L"Removing COM entries from registry...");
    try
    {
        for (const std::wstring& id : m_comClassIds)
        {
            if (!id.empty())
                DeleteKeyRecursive(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + id);
        }
        for (const std::wstring& id : m_typeLibIds)
        {
            if (!id.empty())
                DeleteKeyRecursive(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\TypeLib\\" + id);
        }
    }
    catch (Common::WinEx&)
    {
        // The ids not yet handled are skipped; the removal goes on.
    }

    m_finished(true, failed);
}

template void ProductFinder<VelkPdf5>::Remove();
template void ProductFinder<VelkPdf6>::Remove();
template void ProductFinder<VelkPdf7>::Remove();
template void ProductFinder<PdfDraftwise>::Remove();
template void ProductFinder<PdfDraftwise2>::Remove();

}  // namespace RemovalTool
