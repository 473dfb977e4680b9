#pragma once

#include <string>

namespace RemovalTool {

// The form of a path that the system's path calls take, whatever its length: a path of MAX_PATH - 12
// characters or more (the limit of a folder's path) is made absolute and given the "\\?\" form
// ("\\?\C:\...", "\\?\UNC\server\share\..."), which has no MAX_PATH limit; a shorter path, an empty
// one and one already in a device form ("\\?\", "\\.\") are returned as they are. The paths shown to
// the user keep their plain form: this is for the calls only.
std::wstring ExtendedPath(const std::wstring& path);

// The path without its closing backslash, so that calls see a link at the end of it, not its target;
// a drive root ("C:\") and a path without one are returned as they are.
std::wstring WithoutClosingBackslash(const std::wstring& path);

}  // namespace RemovalTool
