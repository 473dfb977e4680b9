#pragma once

#include "removal_tool/file_system_api.h"

namespace RemovalTool
{

// What a finder works on: the file system its folder walks go through. The machine's own unless a test
// gives another.
struct FinderSystem
{
    const FileSystemApi* files = &SystemFileSystem();
};

} // namespace RemovalTool
