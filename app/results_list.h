// The main window's results list: what a finished search writes into it.
#pragma once

#include <vector>

#include "app/translate_function.h"
#include "gui_framework/jquery/element.h"
#include "removal_tool/finder_types.h"

// Replaces the content of every element of the list with the found rows, files and registry entries
// (SearchResultsFragment), as HTML.
void WriteSearchResults(ElementList& list, const std::vector<RemovalTool::FoundProductRow>& products,
                        const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                        const TranslateFunction& translate);
