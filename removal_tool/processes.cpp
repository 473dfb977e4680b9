/*
 * Starts child processes, optionally waiting for their exit code, and terminates running processes
 * by executable name. Each child's process and thread handles are owned by a ChildProcess and
 * closed when it leaves scope, so callers never hold them. QuotedSystemProgram builds a command
 * line's first token, quoted, from the system directory.
 */
#include "removal_tool/processes.h"

#include <tlhelp32.h>

#include <vector>

#include "common/system_directory.h"
#include "common/win_handles.h"

namespace RemovalTool {

// The records carry their own size; it differs between the 32-bit and the 64-bit build.
#ifndef _WIN64
static_assert(sizeof(PROCESSENTRY32W) == 556, "PROCESSENTRY32W of the 32-bit build");
static_assert(sizeof(STARTUPINFOW) == 68, "STARTUPINFOW of the 32-bit build");
#endif

namespace {

// Milliseconds slept after each termination attempt.
const DWORD PauseAfterTermination = 500;

// A started child process; its handles are closed when this goes out of scope.
struct ChildProcess
{
    BOOL started = FALSE;
    Common::UniqueHandle process;
    Common::UniqueHandle thread;
};

void Start(const std::wstring& commandLine, ChildProcess& child)
{
    // CreateProcessW may write to its command line buffer, so it gets a writable copy with its own
    // terminating zero.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // With no application name, the program is the first token of the command line, which is why
    // that token comes quoted; no handles are inherited.
    child.started =
        ::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    if (child.started)
    {
        child.process.Reset(info.hProcess);
        child.thread.Reset(info.hThread);
    }
}

}  // namespace

// Returns 0 when the snapshot cannot be taken or lists no process, otherwise 1, whether or not any
// process matched.
int TerminateProcessesByName(const wchar_t* name)
{
    Common::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return 0;

    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!::Process32FirstW(snapshot.Get(), &entry))
        return 0;
    do
    {
        // The executable name must match exactly, case included.
        if (wcscmp(entry.szExeFile, name) != 0)
            continue;
        Common::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
        ::TerminateProcess(process.Get(), 0);
        ::Sleep(PauseAfterTermination);
    } while (::Process32NextW(snapshot.Get(), &entry));
    return 1;
}

BOOL RunProcess(const std::wstring& commandLine)
{
    ChildProcess child;
    Start(commandLine, child);
    return child.started;
}

BOOL RunProcessAndWait(const std::wstring& commandLine, DWORD& exitCode, DWORD timeout)
{
    ChildProcess child;
    Start(commandLine, child);
    if (!child.started)
        return FALSE;
    // A wait that runs out sets WAIT_TIMEOUT as the last error, so the caller can tell it from a
    // failed wait.
    const DWORD waited = ::WaitForSingleObject(child.process.Get(), timeout);
    if (waited == WAIT_TIMEOUT)
        ::SetLastError(WAIT_TIMEOUT);
    if (waited != WAIT_OBJECT_0)
        return FALSE;
    DWORD code = 0;
    if (!::GetExitCodeProcess(child.process.Get(), &code))
        return FALSE;
    // exitCode is written only when the process has ended and its code was read.
    exitCode = code;
    return child.started;
}

std::wstring QuotedSystemProgram(const wchar_t* fileName)
{
    const std::wstring directory = Common::GetSystemDirectoryPath();
    // An unknown system directory gives the empty string.
    if (directory.empty())
        return std::wstring();
    return L"\"" + directory + fileName + L"\"";
}

}  // namespace RemovalTool
