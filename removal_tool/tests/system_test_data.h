#pragma once

// Where the registry, folder, process and Windows Installer tests find their data inside Wine.

#include <windows.h>

#include <string>

namespace RemovalToolTests {

// %VELK_TEST_DATA%\removal_tool\ (with the closing backslash), or the empty string when it is not set.
inline std::wstring SystemTestData()
{
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"VELK_TEST_DATA", buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer) + L"\\removal_tool\\" : L"";
}

// The helper program: "exit N" ends with N, "wait" runs for two minutes, anything else ends with 99.
inline std::wstring TestHelperProgram()
{
    return SystemTestData() + L"removal_test_helper.exe";
}

inline bool PathExists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace RemovalToolTests
