#pragma once

#include <string>

namespace RemovalTool {

// The shell's path of a special folder (a CSIDL value), without a closing backslash; the empty string
// when the shell cannot give it. A missing folder is not created.
std::wstring GetSpecialFolder(int csidl);

// folder + "\" + name + "\", or the empty string when either is empty: an unknown folder never turns
// into a path relative to the current drive or folder.
std::wstring AppendFolderName(const std::wstring& folder, const std::wstring& name);

}  // namespace RemovalTool
