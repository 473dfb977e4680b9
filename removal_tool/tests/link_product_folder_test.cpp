// Product folders that are themselves links: listed as one entry each, removed as links, never entered.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using VelkFixture::PathExists;

namespace
{

bool IsLink(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.substr(0, folder.size() - 1).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST(LinkedProductFolders, AreListedAndRemovedAsLinksAndTheirTargetSurvives)
{
    // The per-user application data folder and the Start-menu programs folder each hold "Velk PDF 7" as
    // a link to "Precious", which holds files named like the product's shortcuts.
    const std::wstring linked = VelkFixture::DataFolder() + L"linked-appdata\\";
    const std::wstring appDataFolder = linked + L"Roaming\\Velk PDF 7\\";
    const std::wstring startMenuFolder = linked + L"Programs\\Velk PDF 7\\";
    VelkFixture::RedirectShellFolder(HKEY_CURRENT_USER, L"AppData", linked + L"Roaming");
    VelkFixture::RedirectShellFolder(HKEY_LOCAL_MACHINE, L"Common Programs", linked + L"Programs");
    ASSERT_EQ(linked + L"Roaming", VelkFixture::ShellFolder(CSIDL_APPDATA));
    ASSERT_EQ(linked + L"Programs", VelkFixture::ShellFolder(CSIDL_COMMON_PROGRAMS));
    ASSERT_TRUE(IsLink(appDataFolder));
    ASSERT_TRUE(IsLink(startMenuFolder));

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    const FoundLists found(*finder);
    EXPECT_EQ((std::vector<std::wstring>{appDataFolder, startMenuFolder}), found.files);

    finder->Remove();
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    const RemovalTool::FailedDeletions& failed = recorder.failedDeletions.front();
    // Where the link cannot be deleted (Wine) it is the one failure; otherwise there is none.
    if (PathExists(appDataFolder))
    {
        EXPECT_EQ(1u, failed.size());
        EXPECT_EQ(1u, failed.count(appDataFolder));
    }
    else
    {
        EXPECT_TRUE(failed.empty());
    }
    for (const wchar_t* name : {L"precious.txt", L"Velk PDF 7.lnk", L"Uninstall or Modify Velk PDF 7.lnk"})
        EXPECT_EQ("precious\n", VelkFixture::ReadFileBytes(linked + L"Precious\\" + name)) << name;
}

} // namespace
