#pragma once

#include <windows.h>

#include <boost/function.hpp>

#include <map>
#include <string>
#include <vector>

namespace RemovalTool {

// Full path of a file or folder a removal could not delete -> its Windows error code.
typedef std::map<std::wstring, DWORD> FailedDeletions;

// The text for the state line; called on the thread that runs Search or Remove.
typedef boost::function<void(const std::wstring&)> ProgressCallback;

// true after a removal, and what it could not delete.
typedef boost::function<void(bool, FailedDeletions&)> FinishedCallback;

// Module name, installed product code, version ("1.2.3.4"): exactly three texts in this order.
typedef std::vector<std::wstring> FoundProductRow;

// Files and folders (folders end with a backslash), then the shortcuts found.
typedef std::vector<std::wstring> FoundFiles;

// Registry keys and matching values found, in their text forms.
typedef std::vector<std::wstring> FoundRegistryEntries;

}  // namespace RemovalTool

// The non-zero exit code of a module's msiexec run, thrown by Remove.
typedef unsigned int InstallerExitCode;
