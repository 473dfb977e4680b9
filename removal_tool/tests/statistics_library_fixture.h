#pragma once

// What the marker library (tests/support/statistics_marker.cpp) leaves when regsvr32 unregisters it, and
// the fixture machine with that library in place of the product's statistics library.
//
// Wine has no ACLs and shows every file as owned by the user running it, where on Windows an
// administrator's installation leaves the library and its folders owned by Administrators: the file
// system of the fixture says so of them.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "removal_tool/tests/finder_recorder.h"
#include "removal_tool/tests/owned_file_system.h"
#include "tests/support/velk_fixture.h"

namespace RemovalToolTests {

const wchar_t kUnregisteredMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";
const wchar_t kChangesMarker[] = L"C:\\velk-tests\\statistics-changes.txt";
// While an event of this name exists and is not set, the library's unregistration does not return.
const wchar_t kUnregistrationHangs[] = L"VelkStatisticsUnregistrationHangs";

// The whole text of a marker; empty when the library left none.
inline std::wstring MarkerText(const wchar_t* marker)
{
    const std::string bytes = VelkFixture::ReadFileBytes(marker);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

inline void DeleteMarkers()
{
    DeleteFileW(kUnregisteredMarker);
    DeleteFileW(kChangesMarker);
}

// The fixture machine whose statistics library is the marker library, held open for reading by the
// fixture, and a finder of its product on a file system that shows the library and its folders as an
// administrator's. One per test program: the machine is planted once in a prefix.
class StatisticsLibraryMachine : public ::testing::Test
{
protected:
    StatisticsLibraryMachine() : m_machine(MarkerOptions()), m_files(WellKnownSid(WinBuiltinAdministratorsSid))
    {
        DeleteMarkers();
        m_system.files = &m_files;
    }

    ~StatisticsLibraryMachine() override { DeleteMarkers(); }

    static VelkFixture::MachineOptions MarkerOptions()
    {
        VelkFixture::MachineOptions options;
        options.statisticsMarker = true;
        return options;
    }

    // The library is reported with 32: the fixture holds it open for reading, so that regsvr32 can still
    // load it.
    void ExpectTheLibraryReported()
    {
        ASSERT_EQ(1u, m_recorder.failedDeletions.size());
        const RemovalTool::FailedDeletions& failed = m_recorder.failedDeletions.front();
        ASSERT_EQ(1u, failed.count(m_machine.StatisticsLibrary()));
        EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), failed.at(m_machine.StatisticsLibrary()));
    }

    // The library's unregistration was given its full path.
    void ExpectTheLibraryUnregistered()
    {
        const std::wstring unregistered = MarkerText(kUnregisteredMarker);
        EXPECT_EQ(0, _wcsicmp(m_machine.StatisticsLibrary().c_str(), unregistered.c_str())) << unregistered;
    }

    VelkFixture::FixtureMachine m_machine;
    OwnedFileSystem m_files;
    RemovalTool::FinderSystem m_system;
    FinderRecorder m_recorder;
};

}  // namespace RemovalToolTests
