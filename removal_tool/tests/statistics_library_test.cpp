// Remove hands the product's statistics library to the system's regsvr32 by its full path, and waits
// for it with the library held.
#include <gtest/gtest.h>

#include "removal_tool/tests/statistics_library_fixture.h"

namespace {

using StatisticsLibrary = RemovalToolTests::StatisticsLibraryMachine;

TEST_F(StatisticsLibrary, IsUnregisteredByItsFullPathAndReportedWhileHeld)
{
    RemovalTool::ProductFinderRef finder = m_recorder.CreateOn<VelkPdf7>(m_system);
    finder->Search();
    finder->Remove();

    ExpectTheLibraryReported();
    // regsvr32 has ended when Remove returns.
    EXPECT_EQ(0u, VelkFixture::CountProcesses(L"regsvr32.exe"));
    ExpectTheLibraryUnregistered();
}

}  // namespace
