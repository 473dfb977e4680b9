// The Windows system directory, and the system's libraries loaded from it by their full path. The tool
// runs as administrator: a program or library of the same name planted beside the executable or
// anywhere else on the search path must never be started or loaded in the system's place.
#pragma once

#include <string>

#include "common/win_handles.h"

namespace Common {

// The Windows system directory with a closing backslash ("C:\windows\system32\"), or the empty string
// when Windows cannot give it. System programs and libraries are started and loaded by this absolute
// path only, never through the search path.
std::wstring GetSystemDirectoryPath();

// Loads the library at this absolute path, with the altered search order: the libraries it depends on
// are looked up beside it rather than beside the executable. Empty when it cannot be loaded.
LoadedLibrary LoadLibraryAt(const std::wstring& path);

// Loads a library of the system directory ("msi.dll") by its full path, as LoadLibraryAt does; empty
// when Windows cannot name the directory or the library cannot be loaded.
LoadedLibrary LoadSystemLibrary(const wchar_t* fileName);

}  // namespace Common
