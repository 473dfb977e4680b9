// A program whose thread crashes while the program ends with the exit code it is given (its one argument),
// as a thread torn down at a program's exit can crash: a crash must fail a run whatever exit code the process
// left (tests/runner_crash_test.sh, app/tests/e2e/crash_report_test.sh). Ends with 2 when its crash is not
// reported as the sandbox reports crashes.
//
// Under Wine a crash alone leaves no exit code to count on. The crashing thread prints Wine's line for the
// exception ("wine: Unhandled page fault ..."), then starts winedbg and waits for it; winedbg attaches
// (its own thread breaks into the process), prints the backtrace, lets the thread go on and ends the
// process. The process then ends with the exception's code (5, as Linux sees 0xc0000005) when the thread
// ends it first, and with 0 when winedbg's end of it comes first. So this program ends the process itself,
// once Wine's line is out and before winedbg can do anything:
// - the crashing thread starts the debugger only after printing the line: a new process in the program's
//   job (the debugger) means the line is out;
// - the program then holds the loader lock, so winedbg's break-in thread cannot start (it first runs the
//   loader's thread start-up): winedbg waits for it, and neither ends the process nor lets the crash go on;
// - the program waits for winedbg to be attached (a winedbg started for a process that is gone before it
//   attaches stays behind) and returns its exit code. winedbg then says it lost its process, on the
//   program's output, and ends.
#include "common/win_handles.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

const ULONGLONG ReportLimitMs = 60000;

DWORD WINAPI WriteToAddressZero(void*)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

int Refuse(const char* what)
{
    std::fprintf(stderr, "crash_at_exit: %s (error %lu)\n", what, GetLastError());
    return 2;
}

// The milliseconds left until the deadline, 0 when it has passed.
DWORD Left(ULONGLONG deadline)
{
    const ULONGLONG now = GetTickCount64();
    return now < deadline ? static_cast<DWORD>(deadline - now) : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: crash_at_exit <exit code>\n");
        return 2;
    }
    const int exitCode = std::wcstol(argv[1], nullptr, 10);

    // The program's job tells through its completion port of every process started in it.
    Common::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    Common::UniqueHandle port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    if (!job || !port)
        return Refuse("cannot make a job and its completion port");
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association = {};
    association.CompletionKey = job.Get();
    association.CompletionPort = port.Get();
    if (!SetInformationJobObject(job.Get(), JobObjectAssociateCompletionPortInformation, &association,
                                 sizeof(association)) ||
        !AssignProcessToJobObject(job.Get(), GetCurrentProcess()))
        return Refuse("cannot put the program in its job");

    typedef LONG(NTAPI * LockLoaderLock)(ULONG flags, ULONG * disposition, ULONG_PTR * cookie);
    const auto lockLoader =
        reinterpret_cast<LockLoaderLock>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock"));
    if (!lockLoader)
        return Refuse("ntdll has no LdrLockLoaderLock");

    Common::UniqueHandle thread(CreateThread(nullptr, 0, WriteToAddressZero, nullptr, 0, nullptr));
    if (!thread)
        return Refuse("cannot start the thread that crashes");

    const ULONGLONG deadline = GetTickCount64() + ReportLimitMs;
    for (;;)
    {
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* detail = nullptr;
        if (!GetQueuedCompletionStatus(port.Get(), &message, &key, &detail, Left(deadline)))
            return Refuse("no debugger started for the crash within 60 s");
        // A new process's message carries its id; the program's own comes first.
        const DWORD process = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message == JOB_OBJECT_MSG_NEW_PROCESS && process != GetCurrentProcessId())
            break;
    }

    ULONG_PTR cookie = 0;
    if (lockLoader(0, nullptr, &cookie) != 0)
        return Refuse("cannot take the loader lock");
    while (!IsDebuggerPresent())
    {
        if (Left(deadline) == 0)
            return Refuse("the debugger did not attach within 60 s");
        Sleep(1);
    }
    // The loader lock stays taken: the process ends with it.
    return exitCode;
}
