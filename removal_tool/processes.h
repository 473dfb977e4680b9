#pragma once

#include <windows.h>

#include <string>

namespace RemovalTool {

// Ends every running process whose executable file name equals name exactly (letter case counts),
// pausing 500 ms after each. 1 after a complete walk of the process list, 0 when it cannot be read.
int TerminateProcessesByName(const wchar_t* name);

// Starts the command line and returns at once: non-zero when the process was started.
BOOL RunProcess(const std::wstring& commandLine);

// Starts the command line, waits for the process to end, for at most timeout milliseconds, and stores its
// exit code. Non-zero when the process ran and its exit code was read; otherwise exitCode keeps its value
// and GetLastError tells why: WAIT_TIMEOUT when the process still ran after the time-out, and is left
// running.
BOOL RunProcessAndWait(const std::wstring& commandLine, DWORD& exitCode, DWORD timeout = INFINITE);

// The program's full path in the system directory, in double quotes, for the start of a command line,
// so that no planted copy in the current or the program's folder is run. Empty when the system
// directory cannot be had.
std::wstring QuotedSystemProgram(const wchar_t* fileName);

}  // namespace RemovalTool
