// Times Search on a large product tree against a bare walk of the same tree.
//
// The tree: 20,000 files in 2,000 folders under the product's Program Files folder, and 5,000 registry
// keys under HKEY_CURRENT_USER\Software\<product>. The bare walk lists the folders with
// FindFirstFileExW (FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH) and the keys with RegEnumKeyExW, doing
// nothing else. Each is run several times after one warm-up, taking turns at going first; the best run
// of each counts, since other load on the machine only ever makes a run slower.
// Changes the machine: run it in a throw-away prefix (it is registered as a FRESH_PREFIX test).
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "removal_tool/create_product_finder.h"
#include "removal_tool/folders.h"
#include "removal_tool/product_definition.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/registry_search.h"
#include "removal_tool/windows_installer.h"

namespace
{

const int kTopFolders = 40;
const int kSubFoldersPerTop = 49;  // 40 + 40 * 49 = 2,000 folders
const int kFilesPerFolder = 10;    // 20,000 files
const int kTopKeys = 50;
const int kSubKeysPerTop = 99;     // 50 + 50 * 99 = 5,000 keys (with the product key: 5,001)
const int kRuns = 7;

typedef std::chrono::steady_clock Clock;

std::wstring Numbered(const wchar_t* prefix, int n)
{
    wchar_t text[32];
    swprintf(text, 32, L"%ls%04d", prefix, n);
    return text;
}

bool MakeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
    return true;
}

bool MakeFolderWithFiles(const std::wstring& folder)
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

bool MakeTree(const std::wstring& root)
{
    SHCreateDirectoryExW(nullptr, root.c_str(), nullptr);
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

bool MakeKeys(const std::wstring& productKey)
{
    for (int t = 0; t < kTopKeys; ++t)
    {
        const std::wstring top = productKey + Numbered(L"\\Key", t);
        for (int s = -1; s < kSubKeysPerTop; ++s)
        {
            const std::wstring subkey = s < 0 ? top : top + Numbered(L"\\Sub", s);
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr) != ERROR_SUCCESS)
                return false;
            const wchar_t value[] = L"setting";
            RegSetValueExW(key, L"Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
            RegCloseKey(key);
        }
    }
    return true;
}

// The bare walks: list, recurse, count; nothing kept.
size_t WalkFolder(const std::wstring& folder)
{
    size_t entries = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0)
            continue;
        ++entries;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            entries += WalkFolder(folder + data.cFileName + L"\\");
    } while (FindNextFileW(find, &data));
    FindClose(find);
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
        HKEY child = nullptr;
        if (RegOpenKeyExW(parent, name, 0, KEY_READ, &child) == ERROR_SUCCESS)
        {
            keys += 1 + WalkKeys(child);
            RegCloseKey(child);
        }
    }
    return keys;
}

double Seconds(Clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

} // namespace

int main()
{
    const std::wstring folder = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    const std::wstring productKey = RemovalTool::GetSoftwareKey<VelkPdf7>();
    if (folder.empty())
    {
        std::printf("no Program Files folder\n");
        return 1;
    }
    const Clock::time_point setupStart = Clock::now();
    if (!MakeTree(folder) || !MakeKeys(productKey))
    {
        std::printf("could not build the product tree\n");
        return 1;
    }
    std::printf("tree: %d folders, %d files, %d keys (made in %.1f s)\n", kTopFolders * (1 + kSubFoldersPerTop),
                kTopFolders * (1 + kSubFoldersPerTop) * kFilesPerFolder, kTopKeys * (1 + kSubKeysPerTop),
                Seconds(Clock::now() - setupStart));

    RemovalTool::ProductFinderRef finder =
        CreateProductFinder(VelkPdf7, [](const std::wstring&) {}, [](bool, RemovalTool::FailedDeletions&) {});

    double bestSearch = 1e9, bestBare = 1e9, bestBareFiles = 1e9, bestBareKeys = 1e9;
    size_t found = 0, walked = 0;
    for (int run = 0; run <= kRuns; ++run)
    {
        double search = 0, bareFiles = 0, bareKeys = 0;
        auto timeSearch = [&]() {
            const Clock::time_point start = Clock::now();
            finder->Search();
            search = Seconds(Clock::now() - start);
            std::vector<std::wstring> files, entries;
            finder->GetFoundFiles(files);
            finder->GetFoundRegistryEntries(entries);
            found = files.size() + entries.size();
        };
        auto timeBareWalk = [&]() {
            Clock::time_point start = Clock::now();
            const size_t fileEntries = WalkFolder(folder);
            bareFiles = Seconds(Clock::now() - start);
            start = Clock::now();
            size_t keyEntries = 0;
            HKEY key = nullptr;
            if (RegOpenKeyExW(HKEY_CURRENT_USER, productKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
            {
                keyEntries = 1 + WalkKeys(key);
                RegCloseKey(key);
            }
            bareKeys = Seconds(Clock::now() - start);
            walked = fileEntries + 1 + keyEntries;
        };
        if (run % 2 == 0)
        {
            timeSearch();
            timeBareWalk();
        }
        else
        {
            timeBareWalk();
            timeSearch();
        }

        // Where the search's time goes: its module detection, folder listing and key listing alone.
        Clock::time_point start = Clock::now();
        RemovalTool::InstalledModules modules;
        RemovalTool::DetectInstalledModules(RemovalTool::GetProductDefinition<VelkPdf7>().ModuleUpgradeCodes, modules);
        const double searchModules = Seconds(Clock::now() - start);
        start = Clock::now();
        RemovalTool::FoundFiles listed;
        RemovalTool::CollectFolderRecursive(folder, listed);
        const double searchFiles = Seconds(Clock::now() - start);
        start = Clock::now();
        RemovalTool::FoundRegistryEntries collected;
        RemovalTool::CollectRegistryKeys(HKEY_CURRENT_USER, productKey, collected);
        const double searchKeys = Seconds(Clock::now() - start);

        std::printf("run %d: search %.3f s (%zu entries; its module detection %.3f s, folder listing %.3f s, key "
                    "listing %.3f s), bare walk %.3f s (files %.3f s, keys %.3f s; %zu entries)\n",
                    run, search, found, searchModules, searchFiles, searchKeys, bareFiles + bareKeys, bareFiles,
                    bareKeys, walked);
        if (run == 0)
            continue;  // warm-up
        bestSearch = std::min(bestSearch, search);
        bestBare = std::min(bestBare, bareFiles + bareKeys);
        bestBareFiles = std::min(bestBareFiles, bareFiles);
        bestBareKeys = std::min(bestBareKeys, bareKeys);
    }

    std::printf("search: %.3f s\n", bestSearch);
    std::printf("bare walk: %.3f s (files %.3f s, keys %.3f s)\n", bestBare, bestBareFiles, bestBareKeys);
    std::printf("search/bare ratio: %.2f\n", bestSearch / bestBare);
    return found == walked ? 0 : 2;
}
