// The view's side of the engine's callbacks: element events, notifications and the answers the view
// gives itself (mouse events for the strategies, script calls for the localizer, resources from the
// storage, the document reports).
#include "gui_framework/html_view.h"

namespace GuiFramework {

BOOL CALLBACK HtmlView::ElementEventProc(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters)
{
    HtmlView* view = static_cast<HtmlView*>(tag);
    return GuardedElementEvent<HtmlView>(view, element, group, parameters);
}

LRESULT CALLBACK HtmlView::NotificationProc(UINT, WPARAM, LPARAM record, LPVOID tag)
{
    HtmlView* view = static_cast<HtmlView*>(tag);
    return GuardedNotification<HtmlView>(view, record);
}

bool HtmlView::OnMouse(HELEMENT element, EngineMouseParams* parameters)
{
    for (size_t i = 0; i < m_strategies.size(); ++i)
    {
        boost::shared_ptr<IHtmlViewStrategy> strategy = m_strategies[i];
        if (strategy->OnMouse(m_window, element, parameters))
            return true;
    }
    return false;
}

bool HtmlView::OnScriptCall(HELEMENT element, EngineScriptCallParams* parameters)
{
    if (!m_params.localizer || !m_params.htmlLocalizer)
        return false;
    return m_params.htmlLocalizer->HandleScriptCall(m_params.localizer, element, parameters) != 0;
}

LRESULT HtmlView::OnLoadData(EngineLoadDataRecord* record)
{
    const wchar_t* uri = record->uri ? record->uri : L"";
    StorageItemPtr item = m_params.storage ? m_params.storage->GetItem(uri) : StorageItemPtr();
    const BYTE* data = item ? item->GetData() : nullptr;
    UINT size = item ? item->GetSize() : 0;
    EngineDataReady(m_window, uri, data, size);
    return size != 0 ? 1 : 0;
}

LRESULT HtmlView::OnDocumentComplete()
{
    m_documentComplete();
    return 0;
}

LRESULT HtmlView::OnDocumentLoaded()
{
    m_documentLoaded();
    return 0;
}

}  // namespace GuiFramework
