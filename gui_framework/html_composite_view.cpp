#include "gui_framework/html_composite_view.h"

#include <boost/bind/bind.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace GuiFramework {
namespace {
const LONG_PTR kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}  // namespace

HtmlCompositeView::HtmlCompositeView(const std::wstring& pageName, const ViewParams& params)
    : HtmlView(pageName, params)
{
}

std::string HtmlCompositeView::WidgetSelector(const std::string& identifier)
{
    return "widget[guid='uuid-" + identifier + "']";
}

std::string HtmlCompositeView::PlaceholderSelector(int holderNumber)
{
    return "#frame-holder-" + std::to_string(holderNumber);
}

void HtmlCompositeView::AddView(int holderNumber, boost::shared_ptr<IView> child)
{
    if (!child)
        return;
    HWND childWindow = child->GetHwnd();
    SetParent(childWindow, GetHwnd());
    SetLastError(0);
    SetWindowLongPtrW(childWindow, GWL_STYLE, kChildStyle);

    boost::uuids::random_generator generator;
    const std::string identifier = boost::uuids::to_string(generator());
    Widget& entry = m_children[child];
    entry.selector = WidgetSelector(identifier);
    entry.placed = false;

    ElementList widget = jquery::create("widget", L"");
    jquery::attr(widget, "guid", L"uuid-" + std::wstring(identifier.begin(), identifier.end()));
    ElementList placeholders = select(PlaceholderSelector(holderNumber));
    jquery::append_to(widget, placeholders);
    jquery::hide(widget);  // an added child starts hidden
}

void HtmlCompositeView::ShowView(boost::shared_ptr<IView> child)
{
    if (!child)
        return;
    if (IsInvokeRequired())
    {
        InvokeAsync(boost::bind(&HtmlCompositeView::ShowView, this, child));
        return;
    }
    child->OnShow();
    SetWidgetVisibility(child, L"visible");
}

void HtmlCompositeView::HideView(boost::shared_ptr<IView> child)
{
    if (!child)
        return;
    if (IsInvokeRequired())
    {
        InvokeAsync(boost::bind(&HtmlCompositeView::HideView, this, child));
        return;
    }
    child->OnHide();
    SetWidgetVisibility(child, L"collapse");
}

void HtmlCompositeView::RemoveView(boost::shared_ptr<IView> child)
{
    if (!child)
        return;
    Children::iterator entry = m_children.find(boost::weak_ptr<IView>(child));
    if (entry == m_children.end())
        return;  // not in the page: nothing of it to take out
    HideView(child);
    ElementList widgets = select(entry->second.selector);
    jquery::remove(widgets);
    if (entry->second.placed)
        m_removed.push_back(child);
    else
        ShowWindow(child->GetHwnd(), SW_HIDE);  // the engine never had the window: it neither hides nor reports it
    m_children.erase(entry);
}

LRESULT HtmlCompositeView::OnCreateControl(EngineCreateControlRecord* record)
{
    htmlayout::dom::element element(record->element);
    if (!element.is_valid())
        return 0;
    for (const Children::value_type& entry : m_children)
    {
        if (MatchesSelector(element, entry.second.selector.c_str()))
        {
            boost::shared_ptr<IView> child = entry.first.lock();
            if (child)
                record->control = child->GetHwnd();
            break;
        }
    }
    return 0;
}

LRESULT HtmlCompositeView::OnControlCreated(EngineCreateControlRecord* record)
{
    htmlayout::dom::element element(record->element);
    if (!element.is_valid())
        return 0;
    for (Children::value_type& entry : m_children)
    {
        if (MatchesSelector(element, entry.second.selector.c_str()))
        {
            boost::shared_ptr<IView> child = entry.first.lock();
            entry.second.placed = child && child->GetHwnd() == record->control;
            break;
        }
    }
    return 0;
}

LRESULT HtmlCompositeView::OnDestroyControl(EngineDestroyControlRecord* record)
{
    // The engine has a window in one element at a time: one removed widget at most waits for it.
    for (std::list<boost::shared_ptr<IView>>::iterator removed = m_removed.begin(); removed != m_removed.end();
         ++removed)
    {
        if ((*removed)->GetHwnd() != record->control)
            continue;
        const boost::shared_ptr<IView> child = *removed;
        m_removed.erase(removed);
        // The last reference may go here: the child view destroys its window before the engine would.
        return 0;
    }
    // The window of a widget still in the page (the page replaced, or this window going): the engine has
    // it no more, and a removal of that widget waits for no report.
    for (Children::value_type& entry : m_children)
    {
        const boost::shared_ptr<IView> child = entry.first.lock();
        if (entry.second.placed && child && child->GetHwnd() == record->control)
            entry.second.placed = false;
    }
    return 0;
}

std::string HtmlCompositeView::SelectorOf(const boost::shared_ptr<IView>& child) const
{
    Children::const_iterator found = m_children.find(boost::weak_ptr<IView>(child));
    return found == m_children.end() ? std::string() : found->second.selector;
}

void HtmlCompositeView::SetWidgetVisibility(const boost::shared_ptr<IView>& child, const wchar_t* visibility)
{
    const std::string selector = SelectorOf(child);
    if (selector.empty())
        return;  // a child never added has no widget
    ElementList widgets = select(selector);
    for (const htmlayout::dom::element& widget : widgets)
        SetElementStyle(widget, "visibility", visibility);
}

}  // namespace GuiFramework
