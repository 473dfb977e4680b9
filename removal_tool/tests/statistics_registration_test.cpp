// The statistics library is unregistered only where an administrator put it and nobody else can change
// it: the library and every folder from the product's common application data folder down owned by
// Administrators, SYSTEM or TrustedInstaller, none of them a link, none that anyone else may change by
// its access list, the library with no second name; and held so while regsvr32 runs.
//
// Wine has no ACLs (it shows every entry as owned by the user running it, with an access list made up
// from the Unix file mode) and makes no junctions: the owners, access lists and links are those the file
// system of each case gives (owned_file_system.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "removal_tool/administrators_file.h"
#include "removal_tool/administrators_rights.h"
#include "removal_tool/folders.h"
#include "removal_tool/product_paths.h"
#include "removal_tool/tests/finder_recorder.h"
#include "removal_tool/tests/owned_file_system.h"
#include "removal_tool/tests/statistics_library_fixture.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

using RemovalToolTests::AccessListBytes;
using RemovalToolTests::AccessListFromText;
using RemovalToolTests::CurrentUserSid;
using RemovalToolTests::OwnedFileSystem;
using RemovalToolTests::SidBytes;
using RemovalToolTests::SidFromText;
using RemovalToolTests::WellKnownSid;

namespace {

const wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

TEST(AdministratorsOwner, IsAdministratorsSystemOrTrustedInstaller)
{
    EXPECT_TRUE(RemovalTool::IsAdministratorsSid(WellKnownSid(WinBuiltinAdministratorsSid)));
    EXPECT_TRUE(RemovalTool::IsAdministratorsSid(WellKnownSid(WinLocalSystemSid)));
    EXPECT_TRUE(RemovalTool::IsAdministratorsSid(SidFromText(kTrustedInstaller)));

    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(CurrentUserSid()));
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(WellKnownSid(WinBuiltinUsersSid)));
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(WellKnownSid(WinAuthenticatedUserSid)));
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(WellKnownSid(WinWorldSid)));
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(SidFromText(L"S-1-5-80-956008885-3418522649-1831038044-1853292631")));
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(SidBytes()));
    SidBytes cut = WellKnownSid(WinBuiltinAdministratorsSid);
    cut.pop_back();
    EXPECT_FALSE(RemovalTool::IsAdministratorsSid(cut));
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
        RemovalToolTests::DeleteMarkers();
    }

    void TearDown() override
    {
        RemovalTool::FailedDeletions failed;
        RemovalTool::DeleteFolderRecursive(m_folder, failed);
        RemovalToolTests::DeleteMarkers();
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
        const std::wstring unregistered = RemovalToolTests::MarkerText(RemovalToolTests::kUnregisteredMarker);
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
        // The owner and the access list are the file's, whichever name it was opened by: by a second name
        // in a folder of a user's, they say nothing of who could have put it there.
        {"the library a second name of a file",
         [this](OwnedFileSystem&) {
             ASSERT_TRUE(CreateHardLinkW((m_folder + L"second name.dll").c_str(), Library().c_str(), nullptr));
         },
         false},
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

// Who may change each part, by its access list: where anyone but Administrators, SYSTEM and
// TrustedInstaller may put a file beside the library (regsvr32 loads what it imports from there first),
// replace a folder, or write to the library, the library is not run.
TEST_F(StatisticsRegistration, RunsOnlyWhereNobodyElseMayChangeIt)
{
    // The callback entry is made by hand: Wine reads no callback entries from SDDL text.
    const auto withEntry = [](BYTE type, ACCESS_MASK mask) {
        const SidBytes users = WellKnownSid(WinBuiltinUsersSid);
        AccessListBytes acl = AccessListFromText(RemovalToolTests::kAdministratorsOnly);
        const WORD size = static_cast<WORD>(offsetof(ACCESS_ALLOWED_ACE, SidStart) + users.size());
        std::vector<BYTE> entry(size);
        ACCESS_ALLOWED_ACE* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry.data());
        ace->Header = ACE_HEADER{type, 0, size};
        ace->Mask = mask;
        std::copy(users.begin(), users.end(), entry.begin() + offsetof(ACCESS_ALLOWED_ACE, SidStart));
        acl.resize(acl.size() + size);
        PACL list = reinterpret_cast<PACL>(acl.data());
        list->AclSize = static_cast<WORD>(acl.size());
        EXPECT_TRUE(AddAce(list, ACL_REVISION, MAXDWORD, entry.data(), size));
        return acl;
    };
    const auto emptyList = [] {
        AccessListBytes acl(sizeof(ACL));
        EXPECT_TRUE(InitializeAcl(reinterpret_cast<PACL>(acl.data()), sizeof(ACL), ACL_REVISION));
        return acl;
    };
    // ProgramData's own entries, as every folder an installer makes there inherits them: Users may add
    // files and folders, and whoever adds one owns it (CREATOR OWNER).
    const wchar_t programData[] = L"D:AI(A;OICIIOID;GA;;;CO)(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)"
                                  L"(A;OICIID;0x1200a9;;;BU)(A;CIID;DCLCRPCR;;;BU)";
    struct Case
    {
        const char* what;
        const wchar_t* part;
        AccessListBytes accessList;
        bool runs;
    };
    const Case cases[] = {
        {"administrators only", L"Statistics.dll", AccessListFromText(RemovalToolTests::kAdministratorsOnly), true},
        {"SYSTEM and TrustedInstaller may write to the library", L"Statistics.dll",
         AccessListFromText(L"D:(A;;FA;;;SY)(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
                            L"(A;;0x1200a9;;;BU)"),
         true},
        {"its folder as ProgramData leaves it", L"Installation", AccessListFromText(programData), false},
        {"the product folder as ProgramData leaves it: Users add, but delete nothing", L"Velk PDF 7",
         AccessListFromText(programData), true},
        {"Users may modify the library", L"Statistics.dll",
         AccessListFromText(L"D:(A;;FA;;;SY)(A;;FA;;;BA)(A;;0x1301bf;;;BU)"), false},
        {"Everyone may append to the library", L"Statistics.dll", AccessListFromText(L"D:(A;;FA;;;BA)(A;;0x4;;;WD)"),
         false},
        {"Authenticated Users may change the library's owner", L"Statistics.dll",
         AccessListFromText(L"D:(A;;FA;;;BA)(A;;WO;;;AU)"), false},
        {"Users may delete what is in the product folder", L"Velk PDF 7",
         AccessListFromText(L"D:(A;;FA;;;BA)(A;;0x1200e9;;;BU)"), false},
        {"Users may change the product folder's access list", L"Velk PDF 7",
         AccessListFromText(L"D:(A;;FA;;;BA)(A;;WD;;;BU)"), false},
        {"a user may delete its folder", L"Installation", AccessListFromText(L"D:(A;;FA;;;BA)(A;;SD;;;BU)"), false},
        {"Users hold generic write on its folder", L"Installation", AccessListFromText(L"D:(A;;FA;;;BA)(A;;GW;;;BU)"),
         false},
        {"a NULL access list on the library", L"Statistics.dll", AccessListBytes(), false},
        {"an empty access list on the library: nobody may do anything", L"Statistics.dll", emptyList(), true},
        {"an entry for Users that only what is made in its folder inherits", L"Installation",
         AccessListFromText(L"D:(A;OICI;FA;;;BA)(A;OICIIO;FA;;;BU)"), true},
        {"Everyone denied, Users allowed", L"Statistics.dll", AccessListFromText(L"D:(D;;FA;;;WD)(A;;FA;;;BU)"), false},
        {"Users allowed to read by a callback entry", L"Statistics.dll",
         withEntry(ACCESS_ALLOWED_CALLBACK_ACE_TYPE, FILE_GENERIC_READ), false},
        {"Users denied by a callback entry", L"Statistics.dll",
         withEntry(ACCESS_DENIED_CALLBACK_ACE_TYPE, FILE_ALL_ACCESS), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
        OwnedFileSystem files(WellKnownSid(WinBuiltinAdministratorsSid));
        files.SetAccessList(c.part, c.accessList);
        EXPECT_EQ(c.runs, RemoveUnregisters(files));
    }
}

TEST(AccessList, IsReadWholeOrNotTrusted)
{
    const ACCESS_MASK write = FILE_WRITE_DATA;
    AccessListBytes admins = AccessListFromText(L"D:(A;;FA;;;BA)");
    EXPECT_TRUE(RemovalTool::OnlyAdministratorsMay(admins, write));
    EXPECT_TRUE(RemovalTool::OnlyAdministratorsMay(AccessListFromText(L"D:(A;;FR;;;BU)"), write));
    EXPECT_FALSE(RemovalTool::OnlyAdministratorsMay(AccessListFromText(L"D:(A;;FR;;;BU)"), FILE_READ_DATA));

    AccessListBytes cut = admins;
    cut.pop_back();
    EXPECT_FALSE(RemovalTool::OnlyAdministratorsMay(cut, write)) << "shorter than its own size";
    AccessListBytes longEntry = admins;
    longEntry[sizeof(ACL) + 2] = 0xFF;  // the entry's size reaches past the list
    EXPECT_FALSE(RemovalTool::OnlyAdministratorsMay(longEntry, write));
    EXPECT_FALSE(RemovalTool::OnlyAdministratorsMay(AccessListBytes(4, 0), write));
    EXPECT_FALSE(RemovalTool::OnlyAdministratorsMay(AccessListBytes(), write)) << "NULL";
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

// While regsvr32 runs, the library and its folder stay as they were checked: the library, unregistering,
// cannot open itself for writing, rename itself or rename its folder.
TEST_F(StatisticsRegistration, TheLibraryAndItsFolderCannotBeChangedWhileRegsvr32Runs)
{
    ASSERT_TRUE(RemoveUnregisters(OwnedFileSystem(WellKnownSid(WinBuiltinAdministratorsSid))));
    const std::wstring changes = RemovalToolTests::MarkerText(RemovalToolTests::kChangesMarker);
    DWORD openForWriting = 0, renameLibrary = 0, renameFolder = 0;
    ASSERT_EQ(3, swscanf(changes.c_str(), L"%lu %lu %lu", &openForWriting, &renameLibrary, &renameFolder)) << changes;
    EXPECT_NE(0u, openForWriting) << "the library was opened for writing";
    EXPECT_NE(0u, renameLibrary) << "the library was renamed";
    EXPECT_NE(0u, renameFolder) << "its folder was renamed";
}

}  // namespace
