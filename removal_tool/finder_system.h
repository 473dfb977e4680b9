#pragma once

#include <string>

#include "removal_tool/file_system_api.h"

namespace RemovalTool {

// What a finder works on: the file system its folder walks go through and the Windows Installer library
// it asks. The machine's own unless a test gives others.
struct FinderSystem
{
    const FileSystemApi* files = &SystemFileSystem();
    std::wstring installerLibrary;  // the msi.dll to load; empty for the system's
};

}  // namespace RemovalTool
