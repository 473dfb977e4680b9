// The HTML fragments the main window writes into its results list. Labels pass through the view's
// translation; data from the machine (module names, codes, versions, paths, registry entries) is escaped,
// so a registry value that holds markup shows as text.
#pragma once

#include <string>
#include <vector>

#include "app/translate_function.h"
#include "removal_tool/finder_types.h"

class ByteBuffer;

// One paragraph per installed module: name " found:", "product code:" code, "version" version.
std::wstring ProductRowFragment(const RemovalTool::FoundProductRow& row, const TranslateFunction& translate);

// The rows, then "Files and folders found:" with one line per path, then "Registry keys found:" with one
// line per entry; a header only when its list is not empty.
std::wstring SearchResultsFragment(const std::vector<RemovalTool::FoundProductRow>& products,
                                   const RemovalTool::FoundFiles& files,
                                   const RemovalTool::FoundRegistryEntries& entries,
                                   const TranslateFunction& translate);

// The same text in UTF-8, each UTF-16 unit encoded as jquery::append encodes it, after what html holds.
void AppendSearchResultsUtf8(ByteBuffer& html, const std::vector<RemovalTool::FoundProductRow>& products,
                             const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                             const TranslateFunction& translate);

// "Files which have not been deleted:" and one line per path (in path order) with its error code.
std::wstring NotDeletedFilesFragment(const RemovalTool::FailedDeletions& failed, const TranslateFunction& translate);
