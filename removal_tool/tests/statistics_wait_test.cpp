// A statistics library whose unregistration does not return keeps regsvr32 running, not the removal:
// Remove waits for regsvr32 no longer than its bound, leaves it running and does the rest of its steps.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "common/win_handles.h"
#include "removal_tool/tests/statistics_library_fixture.h"
#include "tests/support/waits.h"

namespace {

using StatisticsLibrary = RemovalToolTests::StatisticsLibraryMachine;

TEST_F(StatisticsLibrary, AnUnregistrationThatDoesNotReturnHoldsTheRemovalUpOnlyForTheWait)
{
    const Common::UniqueHandle hang(CreateEventW(nullptr, TRUE, FALSE, RemovalToolTests::kUnregistrationHangs));
    ASSERT_TRUE(hang.IsValid());
    m_system.statisticsUnregistrationWait = 1000;
    RemovalTool::ProductFinderRef finder = m_recorder.CreateOn<VelkPdf7>(m_system);
    finder->Search();
    m_recorder.progress.clear();

    // Remove runs on a thread of its own: one that never returned fails the test instead of stalling it.
    const Common::UniqueHandle removed(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(removed.IsValid());
    std::thread remover([&] {
        finder->Remove();
        SetEvent(removed.Get());
    });
    const bool returned = WaitForSingleObject(removed.Get(), 120000) == WAIT_OBJECT_0;
    const size_t regsvr32Running = VelkFixture::CountProcesses(L"regsvr32.exe");
    SetEvent(hang.Get());
    remover.join();
    EXPECT_TRUE(TestSupport::WaitUntil([] { return VelkFixture::CountProcesses(L"regsvr32.exe") == 0; }, 60000));

    ASSERT_TRUE(returned) << "Remove did not return while the library's unregistration went on";
    EXPECT_EQ(1u, regsvr32Running) << "regsvr32 is left running";
    ExpectTheLibraryUnregistered();
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Uninstalling: OCR module", L"Uninstalling: Main module", L"Removing files...",
                                   L"Removing registry keys...", L"Removing COM entries from registry..."}),
        m_recorder.progress);
    EXPECT_EQ(std::vector<bool>{true}, m_recorder.finished);
    ExpectTheLibraryReported();
    EXPECT_EQ(std::vector<std::wstring>(), m_machine.TargetTracesLeft(m_recorder.failedDeletions.front()));
}

}  // namespace
