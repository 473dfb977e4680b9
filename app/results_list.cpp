#include "app/results_list.h"

#include "app/result_fragments.h"
#include "gui_framework/jquery/jquery.h"

void WriteSearchResults(ElementList& list, const std::vector<RemovalTool::FoundProductRow>& products,
                        const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                        const TranslateFunction& translate)
{
    for (const htmlayout::dom::element& item : list)
        ClearElementText(item);
    jquery::append(SearchResultsFragment(products, files, entries, translate), list);
}
