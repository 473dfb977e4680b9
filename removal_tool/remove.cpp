#include "removal_tool/product_finder.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "common/win_ex.h"
#include "common/windows_version.h"
#include "removal_tool/folders.h"
#include "removal_tool/processes.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/registry.h"
#include "removal_tool/windows_installer.h"

namespace RemovalTool
{
namespace
{

bool Exists(const std::wstring& path)
{
    return !path.empty() && ::PathFileExistsW(path.c_str());
}

// True when the folder (a path ending with a backslash) is itself a link: its attributes are read on
// the path without the backslash, which would otherwise give the target's.
bool IsLinkFolder(const std::wstring& folder)
{
    const std::wstring link = folder.substr(0, folder.size() - 1);
    const DWORD attributes = ::GetFileAttributesW(link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void DeleteAppUserModelId(const std::wstring& name)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_WRITE, &key) == ERROR_SUCCESS)
    {
        ::RegDeleteValueW(key, L"AppUserModelID");
        ::RegCloseKey(key);
    }
}

// The product's Start-menu folder: its two shortcuts, then the folder when nothing else is left in it.
// A folder that is a link is removed as a link; nothing in its target is touched.
void DeleteStartMenuFolder(const std::wstring& folder, const std::wstring& name)
{
    if (!Exists(folder))
        return;
    if (IsLinkFolder(folder))
    {
        ::RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
        return;
    }
    ::DeleteFileW((folder + name + L".lnk").c_str());
    ::DeleteFileW((folder + L"Uninstall or Modify " + name + L".lnk").c_str());
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

template <ProductID N>
void ProductFinder<N>::Remove()
{
    const ProductDefinition& product = GetProductDefinition<N>();
    const std::wstring& name = product.ProductName;
    FailedDeletions failed;

    TerminateProcessesByName(product.ProcessName.c_str());

    // Modules, the highest id first; the installed product is looked up again by its upgrade code.
    for (auto found = m_foundProducts.rbegin(); found != m_foundProducts.rend(); ++found)
    {
        const auto upgradeCode = m_moduleUpgradeCodes.find(found->first);
        if (upgradeCode == m_moduleUpgradeCodes.end())
            continue;
        const auto moduleName = m_moduleNames.find(found->first);
        m_progress(L"Uninstalling: " + (moduleName != m_moduleNames.end() ? moduleName->second : upgradeCode->second));
        const DWORD exitCode = UninstallByUpgradeCode(upgradeCode->second);
        if (exitCode != 0)
            throw static_cast<InstallerExitCode>(exitCode);
    }

    DeleteKeyRecursive(HKEY_LOCAL_MACHINE, product.UninstallKey);

    // The statistics library is unregistered by the system's own regsvr32, without waiting for it.
    const std::wstring statistics = GetStatisticsDllPath<N>();
    if (Exists(statistics))
    {
        const std::wstring regsvr32 = QuotedSystemProgram(L"regsvr32.exe");
        if (!regsvr32.empty())
            RunProcess(regsvr32 + L" /u /s \"" + statistics + L"\"");
    }

    // Shortcut folders the shell cannot name are passed over: an empty base would make the path
    // relative to the current drive or folder.
    const std::wstring desktop = GetCommonDesktopFolder();
    if (!desktop.empty() && Exists(desktop + L"\\" + name + L".lnk"))
        ::DeleteFileW((desktop + L"\\" + name + L".lnk").c_str());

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
    if (!quickLaunch.empty() && Exists(quickLaunch + name + L".lnk"))
        ::DeleteFileW((quickLaunch + name + L".lnk").c_str());

    DeleteStartMenuFolder(GetCommonProgramsFolder<N>(), name);

    m_progress(L"Removing files...");
    const std::wstring folders[] = {
        GetCommonAppDataFolder<N>(),  GetAppDataFolder<N>(),      GetCommonAppDataCompanyFolder<N>(),
        GetAppDataCompanyFolder<N>(), GetProgramFilesFolder<N>(),
    };
    for (const std::wstring& folder : folders)
    {
        if (Exists(folder))
            DeleteFolderRecursive(folder, failed);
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

} // namespace RemovalTool
