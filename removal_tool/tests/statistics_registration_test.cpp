// The statistics library is unregistered only where an administrator put it: the library and every
// folder from the product's common application data folder down owned by Administrators, SYSTEM or
// TrustedInstaller, none of them a link, and held so until regsvr32 has ended.
//
// Wine has no ACLs (it shows every entry as owned by the user running it) and makes no junctions: the
// owners and the links are those the file system of each case gives (owned_file_system.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "removal_tool/administrators_file.h"
#include "removal_tool/folders.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/tests/finder_recorder.h"
#include "removal_tool/tests/owned_file_system.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

using RemovalToolTests::CurrentUserSid;
using RemovalToolTests::OwnedFileSystem;
using RemovalToolTests::SidBytes;
using RemovalToolTests::SidFromText;
using RemovalToolTests::WellKnownSid;

namespace {

const wchar_t kMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";
const wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

TEST(AdministratorsOwner, IsAdministratorsSystemOrTrustedInstaller)
{
    EXPECT_TRUE(RemovalTool::IsAdministratorsOwner(WellKnownSid(WinBuiltinAdministratorsSid)));
    EXPECT_TRUE(RemovalTool::IsAdministratorsOwner(WellKnownSid(WinLocalSystemSid)));
    EXPECT_TRUE(RemovalTool::IsAdministratorsOwner(SidFromText(kTrustedInstaller)));

    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(CurrentUserSid()));
    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(WellKnownSid(WinBuiltinUsersSid)));
    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(WellKnownSid(WinAuthenticatedUserSid)));
    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(WellKnownSid(WinWorldSid)));
    EXPECT_FALSE(
        RemovalTool::IsAdministratorsOwner(SidFromText(L"S-1-5-80-956008885-3418522649-1831038044-1853292631")));
    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(SidBytes()));
    SidBytes cut = WellKnownSid(WinBuiltinAdministratorsSid);
    cut.pop_back();
    EXPECT_FALSE(RemovalTool::IsAdministratorsOwner(cut));
}

// The product's common application data folder with the marker library (its unregistration writes
// its own path into the marker file) in place of the statistics library.
class StatisticsRegistration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.empty());
        VelkFixture::PlantFolder(m_folder + L"Installation\\");
        ASSERT_TRUE(CopyFileW((VelkFixture::DataFolder() + L"statistics.dll").c_str(), Library().c_str(), FALSE))
            << "fixture library missing";
        DeleteFileW(kMarker);
    }

    void TearDown() override
    {
        RemovalTool::FailedDeletions failed;
        RemovalTool::DeleteFolderRecursive(m_folder, failed);
        DeleteFileW(kMarker);
    }

    std::wstring Library() const { return RemovalTool::GetStatisticsDllPath<VelkPdf7>(); }

    // Runs Remove on the file system; true when the library was unregistered. regsvr32 has ended by
    // then: where it was started and left running, the wait for its end shows what it did.
    bool RemoveUnregisters(const RemovalTool::FileSystemApi& files)
    {
        RemovalTool::FinderSystem system;
        system.files = &files;
        FinderRecorder recorder;
        RemovalTool::ProductFinderRef finder = recorder.CreateOn<VelkPdf7>(system);
        finder->Remove();
        EXPECT_TRUE(TestSupport::WaitUntil([] { return VelkFixture::CountProcesses(L"regsvr32.exe") == 0; }, 60000));
        const std::string marker = VelkFixture::ReadFileBytes(kMarker);
        const std::wstring unregistered(reinterpret_cast<const wchar_t*>(marker.data()),
                                        marker.size() / sizeof(wchar_t));
        EXPECT_TRUE(unregistered.empty() || _wcsicmp(Library().c_str(), unregistered.c_str()) == 0) << unregistered;
        return !unregistered.empty();
    }

    const std::wstring m_folder = RemovalTool::GetCommonAppDataFolder<VelkPdf7>();
};

TEST_F(StatisticsRegistration, RunsOnlyWhatAnAdministratorOwnsThroughNoLink)
{
    const SidBytes administrators = WellKnownSid(WinBuiltinAdministratorsSid);
    struct Case
    {
        const char* what;
        std::function<void(OwnedFileSystem&)> set;
        bool runs;
    };
    const Case cases[] = {
        {"all owned by Administrators", [](OwnedFileSystem&) {}, true},
        {"the library owned by SYSTEM",
         [](OwnedFileSystem& files) { files.SetOwner(L"Statistics.dll", WellKnownSid(WinLocalSystemSid)); }, true},
        {"the library owned by TrustedInstaller",
         [](OwnedFileSystem& files) { files.SetOwner(L"Statistics.dll", SidFromText(kTrustedInstaller)); }, true},
        {"the library owned by a user",
         [](OwnedFileSystem& files) { files.SetOwner(L"Statistics.dll", CurrentUserSid()); }, false},
        {"the library without an owner", [](OwnedFileSystem& files) { files.SetOwner(L"Statistics.dll", {}); }, false},
        {"its folder owned by Users",
         [](OwnedFileSystem& files) { files.SetOwner(L"Installation", WellKnownSid(WinBuiltinUsersSid)); }, false},
        {"the product folder owned by a user",
         [](OwnedFileSystem& files) { files.SetOwner(L"Velk PDF 7", CurrentUserSid()); }, false},
        {"its folder a junction", [](OwnedFileSystem& files) { files.SetLink(L"Installation"); }, false},
        {"the product folder a junction", [](OwnedFileSystem& files) { files.SetLink(L"Velk PDF 7"); }, false},
        {"the library a symbolic link", [](OwnedFileSystem& files) { files.SetLink(L"Statistics.dll"); }, false},
        {"its folder a link by its path only", [](OwnedFileSystem& files) { files.SetLinkByPath(L"Installation"); },
         false},
        {"the product folder a link by its path only",
         [](OwnedFileSystem& files) { files.SetLinkByPath(L"Velk PDF 7"); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        OwnedFileSystem files(administrators);
        c.set(files);
        EXPECT_EQ(c.runs, RemoveUnregisters(files));
    }
}

// Someone who holds the library open for writing could change it after the check: it is not run.
TEST_F(StatisticsRegistration, ALibraryOpenForWritingIsNotRun)
{
    const Common::UniqueHandle writer(CreateFileW(Library().c_str(), GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.IsValid());
    EXPECT_FALSE(RemoveUnregisters(OwnedFileSystem(WellKnownSid(WinBuiltinAdministratorsSid))));
}

// While the library is held, nobody can write to it, rename or delete it, nor rename or delete the
// folders above it.
TEST_F(StatisticsRegistration, AHeldLibraryAndItsFoldersCannotBeChanged)
{
    const OwnedFileSystem files(WellKnownSid(WinBuiltinAdministratorsSid));
    const RemovalTool::AdministratorsFile library(m_folder, RemovalTool::kStatisticsDllInFolder, files);
    ASSERT_TRUE(library.IsHeld());
    EXPECT_EQ(Library(), library.Path());

    const Common::UniqueHandle writer(CreateFileW(Library().c_str(), GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer.IsValid());
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
    const Common::UniqueHandle reader(
        CreateFileW(Library().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(reader.IsValid()) << "regsvr32 can still load it";
    EXPECT_FALSE(DeleteFileW(Library().c_str()));
    EXPECT_FALSE(MoveFileW(Library().c_str(), (m_folder + L"moved.dll").c_str()));
    EXPECT_FALSE(MoveFileW((m_folder + L"Installation").c_str(), (m_folder + L"Moved").c_str()));
    const std::wstring parent = m_folder.substr(0, m_folder.size() - 1);
    EXPECT_FALSE(MoveFileW(parent.c_str(), (parent + L" moved").c_str()));
}

}  // namespace
