// Times Remove on planted product trees against two bare delete walks of identical trees.
//
// Each side plants its tree, untimed (the product's Program Files folder, or a folder beside it), then
// times its deletion: a bare walk, or Remove. A round times both sides right after each other, the order
// changing from round to round, since whichever side ran first in a round measured slower.
//
// First anchor: a tree of 20,000 files in 2,000 folders, and a bare handle-based walk that lists each
// folder through its handle, opens every entry relative to it and deletes it by its disposition, nothing
// else. Second anchor: a tree of 20,000 files, 1,000 in each of 20 folders, and a bare walk by path that
// lists each folder with FindFirstFileExW and deletes its files with DeleteFileW and its folders with
// RemoveDirectoryW, as a program that simply deletes a folder does.
//
// Remove runs all its steps; with no search before it there is no module to uninstall, and its fixed
// steps (processes, shortcuts, keys, loading msi.dll) are timed with it. A removal before the rounds,
// with no tree, takes msi.dll's first load out of them. The last two lines are the medians of the
// rounds' remove/bare and remove/DeleteFileW ratios.
// Changes the machine: run it in a throw-away prefix (it is registered as a FRESH_PREFIX test).
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/paired_ratio.h"
#include "bench/product_tree.h"
#include "common/win_handles.h"
#include "removal_tool/create_product_finder.h"
#include "removal_tool/product_paths.h"

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK ioStatus, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass, BOOLEAN singleEntry,
                                               PUNICODE_STRING fileName, BOOLEAN restartScan);

namespace {

const int kRounds = 8;

struct Entry
{
    std::wstring name;
    bool folder;
};

// The folder's entries but "." and "..", read through its handle.
std::vector<Entry> List(HANDLE folder)
{
    static ULONGLONG buffer[64 * 1024 / sizeof(ULONGLONG)];
    std::vector<Entry> entries;
    for (BOOLEAN restart = TRUE;; restart = FALSE)
    {
        IO_STATUS_BLOCK io = {};
        if (!NT_SUCCESS(NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &io, buffer, sizeof(buffer),
                                             FileDirectoryInformation, FALSE, nullptr, restart)))
            return entries;
        const char* at = reinterpret_cast<const char*>(buffer);
        for (;;)
        {
            const FILE_DIRECTORY_INFORMATION* entry = reinterpret_cast<const FILE_DIRECTORY_INFORMATION*>(at);
            const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back(Entry{name, (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
            if (entry->NextEntryOffset == 0)
                break;
            at += entry->NextEntryOffset;
        }
    }
}

Common::UniqueHandle OpenRelative(HANDLE parent, const std::wstring& name, bool folder)
{
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<PWSTR>(name.c_str());
    objectName.Length = objectName.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK io = {};
    HANDLE handle = nullptr;
    const NTSTATUS status =
        NtCreateFile(&handle, DELETE | SYNCHRONIZE | (folder ? FILE_LIST_DIRECTORY : 0), &attributes, &io, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                     FILE_SYNCHRONOUS_IO_NONALERT | (folder ? FILE_DIRECTORY_FILE : 0), nullptr, 0);
    return Common::UniqueHandle(NT_SUCCESS(status) ? handle : nullptr);
}

bool MarkForDeletion(HANDLE entry)
{
    IO_STATUS_BLOCK io = {};
    BOOLEAN deleteFile = TRUE;
    return NT_SUCCESS(NtSetInformationFile(entry, &io, &deleteFile, sizeof(deleteFile), FileDispositionInformation));
}

// Deletes everything in the folder; the number of entries deleted.
size_t DeleteContents(HANDLE folder)
{
    size_t deleted = 0;
    for (const Entry& entry : List(folder))
    {
        const Common::UniqueHandle handle = OpenRelative(folder, entry.name, entry.folder);
        if (!handle.IsValid())
            continue;
        if (entry.folder)
            deleted += DeleteContents(handle.Get());
        deleted += MarkForDeletion(handle.Get()) ? 1 : 0;
    }
    return deleted;
}

size_t DeleteBare(const std::wstring& root)
{
    const Common::UniqueHandle folder(CreateFileW(root.c_str(), FILE_LIST_DIRECTORY | DELETE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.IsValid())
        return 0;
    const size_t deleted = DeleteContents(folder.Get());
    return deleted + (MarkForDeletion(folder.Get()) ? 1 : 0);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The wide tree: 1,000 files in each of 20 folders.
const int kWideFolders = 20;
const int kWideFilesPerFolder = 1000;
const int kWideFiles = kWideFolders * kWideFilesPerFolder;

bool MakeWideTree(const std::wstring& root)
{
    if (!CreateDirectoryW(root.c_str(), nullptr))
        return false;
    for (int folder = 0; folder < kWideFolders; ++folder)
    {
        const std::wstring path = root + ProductTree::Numbered(L"folder", folder) + L"\\";
        if (!CreateDirectoryW(path.c_str(), nullptr))
            return false;
        for (int file = 0; file < kWideFilesPerFolder; ++file)
        {
            if (!ProductTree::MakeFile(path + ProductTree::Numbered(L"file", file) + L".dat"))
                return false;
        }
    }
    return true;
}

// Deletes the folder (a path ending with a backslash) and everything in it by path: each folder listed
// with FindFirstFileExW first, then its files deleted with DeleteFileW and its folders, after their
// contents, with RemoveDirectoryW. The number of entries deleted.
size_t DeleteByPath(const std::wstring& folder)
{
    std::vector<Entry> entries;
    {
        WIN32_FIND_DATAW data;
        const Common::FindHandle find(FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &data,
                                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (find.IsValid())
        {
            do
            {
                const std::wstring name = data.cFileName;
                if (name != L"." && name != L"..")
                    entries.push_back(Entry{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
            } while (FindNextFileW(find.Get(), &data));
        }
    }
    size_t deleted = 0;
    for (const Entry& entry : entries)
    {
        if (entry.folder)
            deleted += DeleteByPath(folder + entry.name + L"\\");
        else
            deleted += DeleteFileW((folder + entry.name).c_str()) ? 1 : 0;
    }
    return deleted + (RemoveDirectoryW(folder.c_str()) ? 1 : 0);
}

void PrintRounds(const PairedRatio& ratio, const char* anchor)
{
    for (size_t round = 0; round < ratio.a.size(); ++round)
        std::printf("round %zu: %s %.0f ms, remove %.0f ms, ratio %.2f\n", round + 1, anchor, ratio.a[round],
                    ratio.b[round], ratio.b[round] / ratio.a[round]);
}

}  // namespace

int main()
{
    const std::wstring product = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    if (product.empty())
    {
        std::printf("no Program Files folder\n");
        return 1;
    }
    const std::wstring bare = product.substr(0, product.rfind(L'\\', product.size() - 2) + 1) + L"Bare tree\\";

    size_t failures = 0;
    RemovalTool::ProductFinderRef finder = CreateProductFinder(
        VelkPdf7, [](const std::wstring&) {},
        [&](bool, RemovalTool::FailedDeletions& failed) { failures += failed.size(); });
    double start = Now();
    finder->Remove();
    std::printf("first removal, no tree: %.0f ms\n", Now() - start);
    start = Now();
    finder->Remove();
    std::printf("removal, no tree: %.0f ms (Remove's own steps, in every round's figure)\n", Now() - start);

    bool planted = true, deletedAll = true;
    double planting = 0;
    auto plant = [&](const std::wstring& root, bool (*make)(const std::wstring&)) {
        const double plantStart = Now();
        planted = make(root) && planted;
        planting += Now() - plantStart;
    };
    // Deletes the tree with the bare walk given, which answers the number of entries deleted.
    auto bareSide = [&](bool (*make)(const std::wstring&), size_t (*walk)(const std::wstring&), size_t entries) {
        plant(bare, make);
        const double sideStart = Now();
        const size_t deleted = walk(bare);
        const double elapsed = Now() - sideStart;
        deletedAll = deletedAll && deleted == entries && !Exists(bare);
        return elapsed;
    };
    auto removeSide = [&](bool (*make)(const std::wstring&)) {
        plant(product, make);
        const double sideStart = Now();
        finder->Remove();
        const double elapsed = Now() - sideStart;
        deletedAll = deletedAll && !Exists(product);
        return elapsed;
    };

    const PairedRatio handles = MeasureInBalancedTurns(
        kRounds,
        [&] { return bareSide(ProductTree::Make, DeleteBare, ProductTree::kFolders + ProductTree::kFiles + 1); },
        [&] { return removeSide(ProductTree::Make); });
    const PairedRatio paths = MeasureInBalancedTurns(
        kRounds, [&] { return bareSide(MakeWideTree, DeleteByPath, kWideFolders + kWideFiles + 1); },
        [&] { return removeSide(MakeWideTree); });
    std::printf("trees: %d folders, %d files; %d folders of %d files; each planted %d times on each side in %.1f s\n",
                ProductTree::kFolders, ProductTree::kFiles, kWideFolders, kWideFilesPerFolder, 2 * kRounds,
                planting / 1000);
    PrintRounds(handles, "bare walk");
    PrintRounds(paths, "DeleteFileW walk");
    std::printf("remove/bare ratio: %.2f\n", handles.median);
    std::printf("remove/DeleteFileW ratio: %.2f\n", paths.median);
    if (!planted || !deletedAll || failures != 0)
    {
        std::fprintf(stderr, "planted %d, deleted all %d, failures %zu\n", planted, deletedAll, failures);
        return 2;
    }
    return 0;
}
