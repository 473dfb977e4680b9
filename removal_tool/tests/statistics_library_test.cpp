// Remove hands the product's statistics library to the system's regsvr32 by its full path, and waits
// for it with the library held.
//
// Wine has no ACLs and shows every file as owned by the user running it, where on Windows an
// administrator's installation leaves the library and its folders owned by Administrators: the file
// system here says so of them.
#include <gtest/gtest.h>

#include <windows.h>

#include "removal_tool/tests/finder_recorder.h"
#include "removal_tool/tests/owned_file_system.h"
#include "tests/support/velk_fixture.h"

namespace {

const wchar_t kMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";

TEST(StatisticsLibrary, IsUnregisteredByItsFullPathAndReportedWhileHeld)
{
    VelkFixture::MachineOptions options;
    options.statisticsMarker = true;
    VelkFixture::FixtureMachine machine(options);
    DeleteFileW(kMarker);

    const RemovalToolTests::OwnedFileSystem files(RemovalToolTests::WellKnownSid(WinBuiltinAdministratorsSid));
    RemovalTool::FinderSystem system;
    system.files = &files;
    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.CreateOn<VelkPdf7>(system);
    finder->Search();
    finder->Remove();

    // The library is held open for reading: its deletion fails with 32, and regsvr32 can still load it.
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    EXPECT_EQ(1u, recorder.failedDeletions.front().count(machine.StatisticsLibrary()));
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), recorder.failedDeletions.front().at(machine.StatisticsLibrary()));

    // regsvr32 has ended when Remove returns.
    EXPECT_EQ(0u, VelkFixture::CountProcesses(L"regsvr32.exe"));
    const std::string marker = VelkFixture::ReadFileBytes(kMarker);
    const std::wstring unregistered(reinterpret_cast<const wchar_t*>(marker.data()), marker.size() / sizeof(wchar_t));
    EXPECT_EQ(0, _wcsicmp(machine.StatisticsLibrary().c_str(), unregistered.c_str())) << unregistered;
}

}  // namespace
