/*
 * Classifies the running Windows: a query fills the version record, the platform picks one of
 * three tables keyed by (major, minor), and a version past a table's last row counts as
 * WindowsNewer. A first pass above WindowsNT4 triggers a second query with the extended record,
 * whose product type can switch to the server table.
 */
#include "common/windows_version.h"

namespace Common {
namespace {

// The record sizes Windows tells the two record forms apart by (the same in 32- and 64-bit builds).
static_assert(sizeof(OSVERSIONINFOW) == 276, "OSVERSIONINFOW size");
static_assert(sizeof(OSVERSIONINFOEXW) == 284, "OSVERSIONINFOEXW size");

// GetVersionExW takes the basic record type; the size field set by Detect tells it which form it
// was given.
BOOL QueryWindows(OSVERSIONINFOEXW& record)
{
    return ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&record));
}

}  // namespace

WindowsVersion::WindowsVersion() : WindowsVersion(&QueryWindows) {}

WindowsVersion::WindowsVersion(const VersionQuery& query) : m_record(), m_code(WindowsUnknown)
{
    Detect(query);
}

void WindowsVersion::Detect(const VersionQuery& query)
{
    // The basic record first: only NT from 5.0 on knows the extended one, which carries the product type.
    m_record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    FillTables();
    // On failure m_code keeps the WindowsUnknown set by the constructor.
    if (!query(m_record))
        return;
    Evaluate();

    if (m_code > WindowsNT4)
    {
        m_record.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
        if (query(m_record))
            Evaluate();
    }
}

void WindowsVersion::FillTables()
{
    m_workstation[std::make_pair(3u, 51u)] = WindowsNT351;
    m_workstation[std::make_pair(4u, 0u)] = WindowsNT4;
    m_workstation[std::make_pair(5u, 0u)] = Windows2000;
    m_workstation[std::make_pair(5u, 1u)] = WindowsXP;
    m_workstation[std::make_pair(5u, 2u)] = WindowsXP64;
    m_workstation[std::make_pair(6u, 0u)] = WindowsVista;
    m_workstation[std::make_pair(6u, 1u)] = Windows7;
    m_workstation[std::make_pair(6u, 2u)] = Windows8;

    m_server[std::make_pair(5u, 0u)] = Windows2000Server;
    m_server[std::make_pair(5u, 2u)] = WindowsServer2003;
    m_server[std::make_pair(6u, 0u)] = WindowsServer2008;
    m_server[std::make_pair(6u, 1u)] = WindowsServer2008R2;

    m_windows9x[std::make_pair(4u, 0u)] = Windows95;
    m_windows9x[std::make_pair(4u, 10u)] = Windows98;
    m_windows9x[std::make_pair(4u, 90u)] = WindowsMe;
}

void WindowsVersion::Evaluate()
{
    switch (m_record.dwPlatformId)
    {
    case VER_PLATFORM_WIN32_WINDOWS:
        LookUp(m_windows9x);
        break;
    case VER_PLATFORM_WIN32_NT:
        // Any other product type, including the zero left by a basic-record pass, uses the
        // workstation table.
        if (m_record.wProductType == VER_NT_SERVER || m_record.wProductType == VER_NT_DOMAIN_CONTROLLER)
            LookUp(m_server);
        else
            LookUp(m_workstation);
        break;
    default:
        break;
    }
}

void WindowsVersion::LookUp(const Table& table)
{
    const std::pair<DWORD, DWORD> key(m_record.dwMajorVersion, m_record.dwMinorVersion);
    const Table::const_iterator found = table.find(key);
    if (found != table.end())
        m_code = found->second;
    else if (!table.empty() && table.rbegin()->first < key)
        m_code = WindowsNewer;
    else
        m_code = WindowsUnknown;
}

}  // namespace Common
