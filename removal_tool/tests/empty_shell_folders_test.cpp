// Search and Remove when the shell cannot name a folder: a shortcut or statistics-library path on an
// empty base is skipped, never turned into a path from the drive root or the current folder.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <algorithm>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

using VelkFixture::PathExists;

namespace {

const wchar_t kMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";

TEST(EmptyShellFolders, ShortcutsAndTheStatisticsLibraryOnAnEmptyBaseAreNeitherFoundNorTouched)
{
    // Look-alikes where an empty base would lead: the drive root and the current folder.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\velk-tests"));
    const std::wstring fromRoot = L"C:\\Velk PDF 7.lnk";
    const std::wstring fromCurrent = L"C:\\velk-tests\\Velk PDF 7.lnk";
    const std::wstring statistics = L"C:\\velk-tests\\Installation\\Statistics.dll";
    VelkFixture::PlantFile(fromRoot, "not a product shortcut");
    VelkFixture::PlantFile(fromCurrent, "not a product shortcut");
    VelkFixture::PlantFolder(L"C:\\velk-tests\\Installation\\");
    ASSERT_TRUE(CopyFileW((VelkFixture::DataFolder() + L"statistics.dll").c_str(), statistics.c_str(), FALSE));
    DeleteFileW(kMarker);

    VelkFixture::RedirectShellFolder(HKEY_CURRENT_USER, L"AppData", L"C:\\no-such-folder\\AppData");
    VelkFixture::RedirectShellFolder(HKEY_LOCAL_MACHINE, L"Common AppData", L"C:\\no-such-folder\\ProgramData");
    VelkFixture::RedirectShellFolder(HKEY_LOCAL_MACHINE, L"Common Desktop", L"C:\\no-such-folder\\Desktop");
    ASSERT_EQ(L"", VelkFixture::ShellFolder(CSIDL_APPDATA));
    ASSERT_EQ(L"", VelkFixture::ShellFolder(CSIDL_COMMON_APPDATA));
    ASSERT_EQ(L"", VelkFixture::ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY));

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    const FoundLists found(*finder);
    EXPECT_TRUE(found.files.empty());

    finder->Remove();
    // No module was found, so none is uninstalled; the other steps run as usual.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Searching in file system...", L"Searching in registry...", L"Removing files...",
                                   L"Removing registry keys...", L"Removing COM entries from registry..."}),
        recorder.progress);
    ASSERT_EQ(std::vector<bool>{true}, recorder.finished);
    EXPECT_TRUE(recorder.failedDeletions.front().empty());
    EXPECT_TRUE(PathExists(fromRoot));
    EXPECT_TRUE(PathExists(fromCurrent));
    EXPECT_TRUE(PathExists(statistics));
    // regsvr32 would run without waiting: a wrongly started one has left its marker once it has ended.
    ASSERT_TRUE(TestSupport::WaitUntil([] { return VelkFixture::CountProcesses(L"regsvr32.exe") == 0; }, 30000))
        << "regsvr32 did not end";
    EXPECT_FALSE(PathExists(kMarker));
}

}  // namespace
