// A product folder that is itself a link: listed as one entry, removed as a link, never entered.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

namespace
{

TEST(LinkedProductFolder, IsListedAndRemovedAsALinkAndItsTargetSurvives)
{
    // The per-user application data folder holds "Velk PDF 7" as a link to "Precious" beside it.
    const std::wstring appData = VelkFixture::DataFolder() + L"linked-appdata\\Roaming";
    const std::wstring productFolder = appData + L"\\Velk PDF 7\\";
    const std::wstring precious = VelkFixture::DataFolder() + L"linked-appdata\\Precious\\precious.txt";
    VelkFixture::RedirectShellFolder(HKEY_CURRENT_USER, L"AppData", appData);
    ASSERT_EQ(appData, VelkFixture::ShellFolder(CSIDL_APPDATA));
    ASSERT_NE(0u, GetFileAttributesW(productFolder.substr(0, productFolder.size() - 1).c_str()) &
                      FILE_ATTRIBUTE_REPARSE_POINT);

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    const FoundLists found(*finder);
    EXPECT_EQ(std::vector<std::wstring>{productFolder}, found.files);

    finder->Remove();
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    const RemovalTool::FailedDeletions& failed = recorder.failedDeletions.front();
    // Where the link cannot be deleted (Wine) it is the one failure; otherwise there is none.
    if (VelkFixture::PathExists(productFolder))
    {
        EXPECT_EQ(1u, failed.size());
        EXPECT_EQ(1u, failed.count(productFolder));
    }
    else
    {
        EXPECT_TRUE(failed.empty());
    }
    EXPECT_EQ("precious\n", VelkFixture::ReadFileBytes(precious));
}

} // namespace
