/*
 * Tests the process helpers against real processes: copies of a helper program are started under
 * chosen file names, found through a Toolhelp snapshot, and ended by name. WaitingProcess starts
 * one such copy and, when destroyed, ends it if it still runs, so a failing expectation leaves no
 * process behind for the next test. A started program does not show in the process list at once,
 * so the tests poll CountProcesses through WaitUntil before they act. RunProcessAndWait and
 * RunProcess are checked for the exit codes they pass back and for what they return when a program
 * cannot start. QuotedSystemProgram is checked for the path it builds.
 */
#include "removal_tool/processes.h"
#include "removal_tool/product_definition.h"

#include "common/win_handles.h"

#include "removal_tool/tests/system_test_data.h"
#include "tests/support/waits.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>
#include <windows.h>

#include <string>
#include <vector>

using namespace RemovalTool;
using namespace RemovalToolTests;

namespace {

// How long a started helper program may take to show in the process list.
const DWORD kStartTimeoutMs = 10000;

// Wraps a path in double quotes, so a path with spaces stays one argument on a command line.
std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

// A copy of the helper program under another file name, started with "wait"; ended and waited for
// when the test is done.
class WaitingProcess
{
public:
    WaitingProcess(const std::wstring& folder, const std::wstring& fileName)
    {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        // folder must end with a backslash, as TempFolder's results do. The CreateDirectoryW
        // result above is ignored, so a folder left by an earlier run is reused, and CopyFileW
        // with FALSE overwrites an old copy.
        const std::wstring path = folder + fileName;
        EXPECT_TRUE(::CopyFileW(TestHelperProgram().c_str(), path.c_str(), FALSE));
        // CreateProcessW may write into its command line, so it gets the buffer of a non-const
        // string.
        std::wstring commandLine = Quoted(path) + L" wait";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        EXPECT_TRUE(
            ::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
        // info starts zeroed, so a failed start stores a null handle here.
        m_process.Reset(info.hProcess);
        // The thread handle goes into a local only so that it is released when the constructor
        // returns; only the process handle is kept.
        const Common::UniqueHandle thread(info.hThread);
    }
    ~WaitingProcess()
    {
        // Ends the copy with exit code 1 and waits up to five seconds, so the next test does not
        // find it in the process list.
        if (m_process)
        {
            ::TerminateProcess(m_process.Get(), 1);
            ::WaitForSingleObject(m_process.Get(), 5000);
        }
    }

    // With the default of zero this only polls; WAIT_OBJECT_0 means the process has exited.
    bool HasEnded(DWORD waitMs = 0) const { return ::WaitForSingleObject(m_process.Get(), waitMs) == WAIT_OBJECT_0; }

private:
    Common::UniqueHandle m_process;
};

// Counts the processes whose executable name equals name exactly, letter case included, and
// returns -1 when no snapshot can be taken.
int CountProcesses(const std::wstring& name)
{
    const Common::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return -1;
    int count = 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    // Adds 1 for each exact match, because the bool converts to 0 or 1.
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry))
        count += name == entry.szExeFile;
    return count;
}

// GetTempPathW's result ends with a backslash, so for "VelkProcessesA" this gives the temp folder
// followed by "VelkProcessesA\".
std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name + L"\\";
}

TEST(TerminateProcessesByName, EndsEveryProcessOfTheExactName)
{
    ASSERT_TRUE(PathExists(TestHelperProgram())) << "helper program missing";
    const std::wstring name = GetProductDefinition<VelkPdf7>().ProcessName;  // "velk.exe"
    std::wstring otherCase = name;
    // Turns "velk.exe" into "Velk.exe". The assertion below stops the test if the first character
    // has no upper-case form.
    otherCase[0] = towupper(otherCase[0]);
    ASSERT_NE(name, otherCase);

    // Each copy gets its own folder, because two of them share the exact name and the third
    // differs only in letter case.
    WaitingProcess first(TempFolder(L"VelkProcessesA"), name);
    WaitingProcess second(TempFolder(L"VelkProcessesB"), name);
    WaitingProcess survivor(TempFolder(L"VelkProcessesC"), otherCase);
    // The counts use >= because other processes with these names may already be running.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return CountProcesses(name) >= 2 && CountProcesses(otherCase) >= 1; },
                                       kStartTimeoutMs))
        << "the helper programs never showed in the process list";

    // The result is 1 here, and it is also 1 when no process matches, so it is not a count of
    // ended processes.
    EXPECT_EQ(1, TerminateProcessesByName(name.c_str()));

    EXPECT_TRUE(first.HasEnded(5000));
    EXPECT_TRUE(second.HasEnded(5000));
    // Polled without waiting: the matching processes are gone by now, and this one must still be
    // running.
    EXPECT_FALSE(survivor.HasEnded()) << "letter case must count";
}

TEST(TerminateProcessesByName, ANameThatNoProcessHasEndsNothing)
{
    ASSERT_TRUE(PathExists(TestHelperProgram())) << "helper program missing";
    const std::wstring name = L"velk-bystander.exe";
    WaitingProcess bystander(TempFolder(L"VelkProcessesD"), name);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return CountProcesses(name) == 1; }, kStartTimeoutMs))
        << "the helper program never showed in the process list";

    EXPECT_EQ(1, TerminateProcessesByName(L"no such program.exe"));

    EXPECT_FALSE(bystander.HasEnded());
    EXPECT_EQ(1, CountProcesses(name));
}

TEST(RunProcessAndWait, ReturnsTheProgramsExitCode)
{
    // The list holds zero and values above 255, so the check needs the whole DWORD to come back.
    for (DWORD expected : {0ul, 3ul, 1603ul, 3010ul})
    {
        // A sentinel that shows whether the call wrote the exit code.
        DWORD exitCode = 12345;
        const std::wstring commandLine = Quoted(TestHelperProgram()) + L" exit " + std::to_wstring(expected);
        EXPECT_NE(0, RunProcessAndWait(commandLine, exitCode));
        EXPECT_EQ(expected, exitCode);
    }
}

TEST(RunProcessAndWait, AProgramThatCannotBeStartedLeavesTheExitCode)
{
    DWORD exitCode = 12345;
    EXPECT_EQ(0, RunProcessAndWait(L"\"C:\\no such folder\\no such program.exe\" exit 0", exitCode));
    EXPECT_EQ(12345u, exitCode);
    // The last error from the failed start is left for the caller to read.
    EXPECT_NE(0u, ::GetLastError());
    EXPECT_EQ(0, RunProcess(L"\"C:\\no such folder\\no such program.exe\""));
}

TEST(RunProcess, StartsAndReturnsWhileTheProgramRuns)
{
    const std::wstring folder = TempFolder(L"VelkRunProcess");
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring name = L"velk-run-process.exe";
    ASSERT_TRUE(::CopyFileW(TestHelperProgram().c_str(), (folder + name).c_str(), FALSE));

    EXPECT_NE(0, RunProcess(Quoted(folder + name) + L" wait"));
    EXPECT_EQ(1, CountProcesses(name)) << "the program runs for minutes: it must still be running";
    EXPECT_EQ(1, TerminateProcessesByName(name.c_str()));
    // Checked with no wait, so the process is already gone from the list when
    // TerminateProcessesByName returns.
    EXPECT_EQ(0, CountProcesses(name));
}

TEST(QuotedSystemProgram, IsTheQuotedPathInTheSystemDirectory)
{
    // GetSystemDirectoryW gives the folder without a trailing backslash, so the expected path adds
    // one before the file name.
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_EQ(L"\"" + std::wstring(system) + L"\\msiexec.exe\"", QuotedSystemProgram(L"msiexec.exe"));
    EXPECT_EQ(L"\"" + std::wstring(system) + L"\\regsvr32.exe\"", QuotedSystemProgram(L"regsvr32.exe"));
}

}  // namespace
