// Times Search on a large product tree against a bare walk of the same tree.
//
// The tree: 20,000 files in 2,000 folders under the product's Program Files folder, and 5,000 registry
// keys under HKEY_CURRENT_USER\Software\<product>. The bare walk lists the folders with
// FindFirstFileExW (FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH) and the keys with RegEnumKeyExW, doing
// nothing else. The first search, which also loads msi.dll into the process, is timed on its own; then
// each round times the bare walk and a search right after each other, and the last line is the median
// of the rounds' search/bare ratios.
// Changes the machine: run it in a throw-away prefix (it is registered as a FRESH_PREFIX test).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/paired_ratio.h"
#include "bench/product_tree.h"
#include "common/win_handles.h"
#include "removal_tool/create_product_finder.h"
#include "removal_tool/folders.h"
#include "removal_tool/product_definition.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/registry_search.h"
#include "removal_tool/windows_installer.h"

namespace {

const int kTopKeys = 50;
const int kSubKeysPerTop = 99;  // 50 + 50 * 99 = 5,000 keys (with the product key: 5,001)
const int kRounds = 9;

bool MakeKeys(const std::wstring& productKey)
{
    for (int t = 0; t < kTopKeys; ++t)
    {
        const std::wstring top = productKey + ProductTree::Numbered(L"\\Key", t);
        for (int s = -1; s < kSubKeysPerTop; ++s)
        {
            const std::wstring subkey = s < 0 ? top : top + ProductTree::Numbered(L"\\Sub", s);
            const wchar_t value[] = L"setting";
            // Creates the key with its value.
            if (RegSetKeyValueW(HKEY_CURRENT_USER, subkey.c_str(), L"Value", REG_SZ, value, sizeof(value)) !=
                ERROR_SUCCESS)
                return false;
        }
    }
    return true;
}

// The bare walks: list, recurse, count; nothing kept.
size_t WalkFolder(const std::wstring& folder)
{
    size_t entries = 0;
    WIN32_FIND_DATAW data;
    Common::FindHandle find(FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.IsValid())
        return 0;
    do
    {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0)
            continue;
        ++entries;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            entries += WalkFolder(folder + data.cFileName + L"\\");
    } while (FindNextFileW(find.Get(), &data));
    return entries;
}

size_t WalkKeys(HKEY parent)
{
    size_t keys = 0;
    wchar_t name[256];
    for (DWORD index = 0;; ++index)
    {
        DWORD length = 256;
        if (RegEnumKeyExW(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        Common::RegistryKey child;
        if (child.OpenForReading(parent, name) == ERROR_SUCCESS)
            keys += 1 + WalkKeys(child.Get());
    }
    return keys;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    const std::wstring folder = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    const std::wstring productKey = RemovalTool::GetSoftwareKey<VelkPdf7>();
    if (folder.empty())
    {
        std::printf("no Program Files folder\n");
        return 1;
    }
    const double setupStart = Now();
    if (!ProductTree::Make(folder) || !MakeKeys(productKey))
    {
        std::printf("could not build the product tree\n");
        return 1;
    }
    std::printf("tree: %d folders, %d files, %d keys (made in %.1f s)\n", ProductTree::kFolders, ProductTree::kFiles,
                kTopKeys * (1 + kSubKeysPerTop), (Now() - setupStart) / 1000);

    RemovalTool::ProductFinderRef finder = CreateProductFinder(
        VelkPdf7, [](const std::wstring&) {}, [](bool, RemovalTool::FailedDeletions&) {});

    size_t found = 0, walked = 0;
    auto search = [&]() {
        const double start = Now();
        finder->Search();
        const double elapsed = Now() - start;
        std::vector<std::wstring> files, entries;
        finder->GetFoundFiles(files);
        finder->GetFoundRegistryEntries(entries);
        found = files.size() + entries.size();
        return elapsed;
    };
    auto bareWalk = [&]() {
        const double start = Now();
        const size_t fileEntries = WalkFolder(folder);
        size_t keyEntries = 0;
        Common::RegistryKey key;
        if (key.OpenForReading(HKEY_CURRENT_USER, productKey.c_str()) == ERROR_SUCCESS)
            keyEntries = 1 + WalkKeys(key.Get());
        walked = fileEntries + 1 + keyEntries;
        return Now() - start;
    };

    const double first = search();
    std::printf("first search: %.0f ms (%zu entries)\n", first, found);

    const PairedRatio ratio = MeasureInTurns(kRounds, bareWalk, search);
    for (size_t round = 0; round < ratio.a.size(); ++round)
        std::printf("round %zu: bare walk %.0f ms, search %.0f ms, ratio %.2f\n", round + 1, ratio.a[round],
                    ratio.b[round], ratio.b[round] / ratio.a[round]);
    const double medianSearch = Median(ratio.b);
    std::printf("search: %.0f ms, bare walk: %.0f ms (medians; %zu entries found, %zu walked)\n", medianSearch,
                Median(ratio.a), found, walked);

    // Where the search's time goes: its module detection, folder listing and key listing alone.
    double start = Now();
    RemovalTool::InstalledModules modules;
    RemovalTool::DetectInstalledModules(RemovalTool::GetProductDefinition<VelkPdf7>().ModuleUpgradeCodes, modules);
    const double detection = Now() - start;
    start = Now();
    RemovalTool::FoundFiles listed;
    RemovalTool::CollectFolderRecursive(folder, listed);
    const double listing = Now() - start;
    start = Now();
    RemovalTool::FoundRegistryEntries collected;
    RemovalTool::CollectRegistryKeys(HKEY_CURRENT_USER, productKey, collected);
    const double keys = Now() - start;
    start = Now();
    WalkFolder(folder);
    const double bareFiles = Now() - start;
    start = Now();
    {
        Common::RegistryKey key;
        if (key.OpenForReading(HKEY_CURRENT_USER, productKey.c_str()) == ERROR_SUCCESS)
            WalkKeys(key.Get());
    }
    const double bareKeys = Now() - start;
    std::printf("parts: module detection %.0f ms, folder listing %.0f ms (bare %.0f ms), key listing %.0f ms (bare "
                "%.0f ms)\n",
                detection, listing, bareFiles, keys, bareKeys);

    std::printf("first search one-off: %.0f ms\n", first - medianSearch);
    std::printf("search/bare ratio: %.2f\n", ratio.median);
    return found == walked ? 0 : 2;
}
