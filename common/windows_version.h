#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <utility>

// The Windows release, as the removal engine knows them.
enum WindowsVersionCode : int
{
    WindowsUnknown = 0,
    Windows95 = 1,
    Windows98 = 2,
    WindowsMe = 3,
    WindowsNT351 = 4,
    WindowsNT4 = 5,
    Windows2000 = 6,
    Windows2000Server = 7,
    WindowsXP = 8,
    WindowsXP64 = 9,
    WindowsServer2003 = 10,
    WindowsVista = 11,
    WindowsServer2008 = 12,
    WindowsServer2008R2 = 13,
    Windows7 = 14,
    Windows8 = 15,
    WindowsNewer = 16
};

namespace Common {

// Detects the Windows release once, when constructed, from GetVersionExW.
class WindowsVersion
{
public:
    // Fills the record as GetVersionExW does (the record's dwOSVersionInfoSize says how much) and
    // returns its result. The default asks Windows; tests hand in recorded answers.
    using VersionQuery = std::function<BOOL(OSVERSIONINFOEXW& record)>;

    WindowsVersion();
    explicit WindowsVersion(const VersionQuery& query);

    WindowsVersionCode GetCode() const { return m_code; }

private:
    using Table = std::map<std::pair<DWORD, DWORD>, WindowsVersionCode>;

    void Detect(const VersionQuery& query);
    void FillTables();
    void Evaluate();
    void LookUp(const Table& table);

    Table m_workstation;
    Table m_server;
    Table m_windows9x;
    OSVERSIONINFOEXW m_record;
    WindowsVersionCode m_code;
};

}  // namespace Common
