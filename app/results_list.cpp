#include "app/results_list.h"

#include "app/result_fragments.h"
#include "gui_framework/jquery/byte_buffer.h"

void WriteSearchResults(ElementList& list, const std::vector<RemovalTool::FoundProductRow>& products,
                        const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                        const TranslateFunction& translate)
{
    for (const htmlayout::dom::element& item : list)
        ClearElementText(item);
    // What jquery::append hands the engine, written as UTF-8 in the first place: many thousand lines
    // are not built twice.
    ByteBuffer html;
    AppendSearchResultsUtf8(html, products, files, entries, translate);
    for (const htmlayout::dom::element& item : list)
        SetElementHtml(item, html.Terminate(), static_cast<unsigned>(html.Length()), ENGINE_SIH_APPEND_AFTER_LAST);
}
