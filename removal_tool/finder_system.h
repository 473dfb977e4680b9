#pragma once

#include <windows.h>

#include <string>

#include "removal_tool/file_system_api.h"

namespace RemovalTool {

// The longest a removal waits for regsvr32 to unregister the statistics library, in milliseconds.
const DWORD kStatisticsUnregistrationWait = 30000;

// What a finder works on: the file system its folder walks go through and the Windows Installer library
// it asks, and how long its removal waits for regsvr32. The machine's own, and the removal's own wait,
// unless a test gives others.
struct FinderSystem
{
    const FileSystemApi* files = &SystemFileSystem();
    std::wstring installerLibrary;  // the msi.dll to load; empty for the system's
    DWORD statisticsUnregistrationWait = kStatisticsUnregistrationWait;
};

}  // namespace RemovalTool
