/*
 * Fills the finder's three result lists. Search empties them, lets the installer detect the
 * installed modules, then gathers the product's folders and shortcuts, then its registry entries.
 * SearchRegistry collects the product keys under each root, the matching values below each COM
 * class and type library key, and the uninstall key. It then reverses the whole list.
 */
#include "removal_tool/product_finder.h"

#include <windows.h>

#include <algorithm>

#include "common/win_ex.h"
#include "common/win_handles.h"
#include "removal_tool/folders.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/registry_search.h"
#include "removal_tool/windows_installer.h"

namespace RemovalTool {

template <ProductID N>
void ProductFinder<N>::Search()
{
    // Every run starts from empty lists, so a second Search keeps nothing of the first.
    m_foundProducts.clear();
    m_foundFiles.clear();
    m_foundRegistryEntries.clear();
    {
        // The braces end msi's lifetime as soon as detection is done, before the file and registry
        // walks.
        const MsiLibrary msi(m_system.installerLibrary);
        DetectInstalledModules(msi, *this);
    }
    SearchFileSystem();
    SearchRegistry();
}

template <ProductID N>
void ProductFinder<N>::SearchFileSystem()
{
    m_progress(L"Searching in file system...");

    const std::wstring folders[] = {
        GetProgramFilesFolder<N>(),   GetCommonAppDataFolder<N>(),        GetAppDataFolder<N>(),
        GetCommonProgramsFolder<N>(), GetCommonAppDataCompanyFolder<N>(), GetAppDataCompanyFolder<N>(),
    };
    // A folder that is a link is found by the link itself, whether or not what it points to exists.
    const FileSystemApi& files = *m_system.files;
    for (const std::wstring& folder : folders)
    {
        if (FolderOrLinkExists(folder, files))
            CollectFolderRecursive(folder, m_foundFiles, files);
    }

    // A shortcut folder the shell cannot name is passed over: an empty base would make the path
    // relative to the current drive or folder.
    const std::wstring shortcut = GetProductDefinition<N>().ProductName + L".lnk";
    const std::wstring desktop = GetCommonDesktopFolder();
    // Only the desktop path gets a backslash before the shortcut name; the quick-launch path is
    // joined as given.
    if (!desktop.empty() && EntryExists(desktop + L"\\" + shortcut, files))
        m_foundFiles.push_back(desktop + L"\\" + shortcut);
    const std::wstring quickLaunch = GetQuickLaunchFolder();
    if (!quickLaunch.empty() && EntryExists(quickLaunch + shortcut, files))
        m_foundFiles.push_back(quickLaunch + shortcut);
}

template <ProductID N>
void ProductFinder<N>::SearchRegistry()
{
    const ProductDefinition& product = GetProductDefinition<N>();
    // A WinEx from any step ends the registry search quietly, so Search still returns normally.
    try
    {
        m_progress(L"Searching in registry...");

        // Each call adds only entries not already in the list, so a key reached twice is listed
        // once.
        CollectRegistryKeys(HKEY_CURRENT_USER, GetSoftwareKey<N>(), m_foundRegistryEntries);
        CollectRegistryKeys(HKEY_LOCAL_MACHINE, GetSoftwareKey<N>(), m_foundRegistryEntries);
        CollectRegistryKeys(HKEY_USERS, GetDefaultUserSoftwareKey<N>(), m_foundRegistryEntries);

        // Terms match as case-sensitive substrings; an empty secondary term is left out, since an
        // empty term is found in every value.
        SearchTerms terms;
        terms.push_back(product.ProductName);
        if (!product.SecondaryTerm.empty())
            terms.push_back(product.SecondaryTerm);

        for (const std::wstring& id : m_comClassIds)
        {
            // With an empty id the subkey would end in a backslash, which CollectMatchingValues
            // refuses anyway.
            if (!id.empty())
                CollectMatchingValues(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + id, terms,
                                      m_foundRegistryEntries);
        }
        for (const std::wstring& id : m_typeLibIds)
        {
            if (!id.empty())
                CollectMatchingValues(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\TypeLib\\" + id, terms,
                                      m_foundRegistryEntries);
        }

        // The uninstall key is only opened to see that it exists; its subkeys and values are not
        // listed.
        Common::RegistryKey uninstall;
        if (uninstall.OpenForReading(HKEY_LOCAL_MACHINE, product.UninstallKey.c_str()) == ERROR_SUCCESS)
            m_foundRegistryEntries.push_back(RegistryRootName(HKEY_LOCAL_MACHINE) + product.UninstallKey);

        // Each key's entries come after those of the keys below it, the product key last.
        std::reverse(m_foundRegistryEntries.begin(), m_foundRegistryEntries.end());
    }
    catch (Common::WinEx&)
    {
        // The entries gathered so far stay, in the order they were gathered.
    }
}

// Each product id needs explicit instantiations of the three members, since their template bodies
// are in this file alone.
#define VELK_INSTANTIATE_SEARCH(N)                                                                                     \
    template void ProductFinder<N>::Search();                                                                          \
    template void ProductFinder<N>::SearchFileSystem();                                                                \
    template void ProductFinder<N>::SearchRegistry();

VELK_INSTANTIATE_SEARCH(VelkPdf5)
VELK_INSTANTIATE_SEARCH(VelkPdf6)
VELK_INSTANTIATE_SEARCH(VelkPdf7)
VELK_INSTANTIATE_SEARCH(PdfDraftwise)
VELK_INSTANTIATE_SEARCH(PdfDraftwise2)

}  // namespace RemovalTool
