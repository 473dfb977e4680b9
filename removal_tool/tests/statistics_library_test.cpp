// Remove hands the product's statistics library to the system's regsvr32 by its full path.
#include <gtest/gtest.h>

#include <windows.h>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

namespace {

const wchar_t kMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";

TEST(StatisticsLibrary, IsUnregisteredByItsFullPathAndReportedWhileHeld)
{
    VelkFixture::MachineOptions options;
    options.statisticsMarker = true;
    VelkFixture::FixtureMachine machine(options);
    DeleteFileW(kMarker);

    FinderRecorder recorder;
    RemovalTool::ProductFinderRef finder = recorder.Create(VelkPdf7);
    finder->Search();
    finder->Remove();

    // The library is held open for reading: its deletion fails with 32, and regsvr32 can still load it.
    ASSERT_EQ(1u, recorder.failedDeletions.size());
    EXPECT_EQ(1u, recorder.failedDeletions.front().count(machine.StatisticsLibrary()));
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), recorder.failedDeletions.front().at(machine.StatisticsLibrary()));

    std::string marker;
    TestSupport::WaitUntil(
        [&] {
            marker = VelkFixture::ReadFileBytes(kMarker);
            return !marker.empty();
        },
        10000);
    const std::wstring unregistered(reinterpret_cast<const wchar_t*>(marker.data()), marker.size() / sizeof(wchar_t));
    EXPECT_EQ(0, _wcsicmp(machine.StatisticsLibrary().c_str(), unregistered.c_str())) << unregistered;
}

}  // namespace
