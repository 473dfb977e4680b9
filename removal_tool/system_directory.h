#pragma once

#include <string>

namespace RemovalTool
{

// The Windows system directory with a closing backslash ("C:\windows\system32\"), or the empty string
// when Windows cannot give it. System programs and libraries are started and loaded by this absolute
// path only, never through the search path.
std::wstring GetSystemDirectoryPath();

} // namespace RemovalTool
