// Product folders that are themselves links: listed as one entry each, removed as links, never entered.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "removal_tool/folders.h"
#include "removal_tool/long_path.h"
#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using VelkFixture::PathExists;

namespace {

bool IsLink(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.substr(0, folder.size() - 1).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Points the per-user application data folder at root\Roaming and the Start-menu programs folder at
// root\Programs.
void RedirectShellFolders(const std::wstring& root)
{
    VelkFixture::RedirectShellFolder(HKEY_CURRENT_USER, L"AppData", root + L"Roaming");
    VelkFixture::RedirectShellFolder(HKEY_LOCAL_MACHINE, L"Common Programs", root + L"Programs");
    ASSERT_EQ(root + L"Roaming", VelkFixture::ShellFolder(CSIDL_APPDATA));
    ASSERT_EQ(root + L"Programs", VelkFixture::ShellFolder(CSIDL_COMMON_PROGRAMS));
}

TEST(LinkedProductFolders, AreListedAndRemovedAsLinksAndTheirTargetSurvives)
{
    // The per-user application data folder and the Start-menu programs folder each hold "Velk PDF 7" as
    // a link to "Precious", which holds files named like the product's shortcuts.
    const std::wstring linked = VelkFixture::DataFolder() + L"linked-appdata\\";
    const std::wstring appDataFolder = linked + L"Roaming\\Velk PDF 7\\";
    const std::wstring startMenuFolder = linked + L"Programs\\Velk PDF 7\\";
    ASSERT_NO_FATAL_FAILURE(RedirectShellFolders(linked));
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

// Dead links at the product's folders. Wine can make none: it neither lists nor opens a link whose
// target is missing (nor makes junctions or symbolic links itself). So this file system shows each dead
// link as Windows does, a reparse point by its path that opens as itself, and opens an empty folder in
// its place, which goes when the link is deleted.
class DeadLinks : public RemovalTool::FileSystemApi
{
public:
    // Each dead link (a folder path ending with a backslash) with the empty folder that stands in for it.
    explicit DeadLinks(const std::map<std::wstring, std::wstring>& links)
    {
        for (const auto& link : links)
        {
            m_links[RemovalTool::WithoutClosingBackslash(link.first)] = link.second;
            Common::UniqueHandle standIn(CreateFileW(link.second.c_str(), FILE_READ_ATTRIBUTES,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!standIn.IsValid())
                throw std::runtime_error("the stand-in folder is missing");
            m_standIns.insert(Identity(standIn.Get()));
        }
    }

    DWORD GetEntryAttributes(const std::wstring& path) const override
    {
        if (m_links.count(path))
            return FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        return FileSystemApi::GetEntryAttributes(path);
    }

    DWORD OpenFolder(const std::wstring& path, ACCESS_MASK access, Common::UniqueHandle& folder) const override
    {
        const auto link = m_links.find(path);
        return FileSystemApi::OpenFolder(link != m_links.end() ? link->second : path, access, folder);
    }

    DWORD ReadAttributes(HANDLE entry, DWORD& attributes) const override
    {
        const DWORD error = FileSystemApi::ReadAttributes(entry, attributes);
        if (m_standIns.count(Identity(entry)))
            attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return error;
    }

    void FolderHeld(const std::wstring& folder) const override { entered.push_back(folder); }

    mutable std::vector<std::wstring> entered;

private:
    typedef std::tuple<DWORD, DWORD, DWORD> FileIdentity;

    static FileIdentity Identity(HANDLE file)
    {
        BY_HANDLE_FILE_INFORMATION information = {};
        if (!GetFileInformationByHandle(file, &information))
            return FileIdentity(0, 0, 0);
        return FileIdentity(information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow);
    }

    std::map<std::wstring, std::wstring> m_links;
    std::set<FileIdentity> m_standIns;
};

TEST(DeadLinkProductFolders, AreListedAndRemovedAsLinks)
{
    // The per-user application data folder and the Start-menu programs folder each hold "Velk PDF 7" as
    // a link whose target is gone.
    const std::wstring root = VelkFixture::ShellFolder(CSIDL_COMMON_APPDATA) + L"\\DeadLinks\\";
    const std::wstring appDataFolder = root + L"Roaming\\Velk PDF 7\\";
    const std::wstring startMenuFolder = root + L"Programs\\Velk PDF 7\\";
    const std::wstring appDataStandIn = root + L"appdata-link";
    const std::wstring startMenuStandIn = root + L"start-menu-link";
    for (const std::wstring& folder : {root + L"Roaming", root + L"Programs", appDataStandIn, startMenuStandIn})
        VelkFixture::PlantFolder(folder);
    ASSERT_NO_FATAL_FAILURE(RedirectShellFolders(root));
    ASSERT_FALSE(PathExists(appDataFolder));
    ASSERT_FALSE(PathExists(startMenuFolder));

    const DeadLinks files({{appDataFolder, appDataStandIn}, {startMenuFolder, startMenuStandIn}});
    ASSERT_TRUE(RemovalTool::FolderOrLinkExists(appDataFolder, files));
    RemovalTool::FinderSystem system;
    system.files = &files;
    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.CreateOn<VelkPdf7>(system);
    finder->Search();
    EXPECT_EQ((std::vector<std::wstring>{appDataFolder, startMenuFolder}), FoundLists(*finder).files);

    finder->Remove();
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    EXPECT_TRUE(recorder.failedDeletions.front().empty());
    EXPECT_FALSE(PathExists(appDataStandIn));
    EXPECT_FALSE(PathExists(startMenuStandIn));
    EXPECT_TRUE(files.entered.empty()) << "a link was entered";
}

}  // namespace
