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
    m_children[child] = WidgetSelector(identifier);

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
    const std::string selector = SelectorOf(child);
    if (selector.empty())
        return;  // never added: nothing of it is in the page
    HideView(child);
    ElementList widgets = select(selector);
    jquery::remove(widgets);
    for (const boost::shared_ptr<IView>& removed : m_removed)
    {
        if (removed == child)
            return;
    }
    m_removed.push_back(child);
}

LRESULT HtmlCompositeView::OnCreateControl(EngineCreateControlRecord* record)
{
    htmlayout::dom::element element(record->element);
    if (!element.is_valid())
        return 0;
    for (const Children::value_type& entry : m_children)
    {
        if (MatchesSelector(element, entry.second.c_str()))
        {
            boost::shared_ptr<IView> child = entry.first.lock();
            if (child)
                record->control = child->GetHwnd();
            break;
        }
    }
    return 0;
}

LRESULT HtmlCompositeView::OnDestroyControl(EngineDestroyControlRecord* record)
{
    for (std::list<boost::shared_ptr<IView>>::iterator removed = m_removed.begin(); removed != m_removed.end();
         ++removed)
    {
        if ((*removed)->GetHwnd() != record->control)
            continue;
        boost::shared_ptr<IView> child = *removed;
        // A child added again since its removal has a new widget, which its entry names now: the old
        // widget's window going leaves that entry alone.
        Children::iterator entry = m_children.find(boost::weak_ptr<IView>(child));
        if (entry != m_children.end() &&
            MatchesSelector(htmlayout::dom::element(record->element), entry->second.c_str()))
        {
            m_children.erase(entry);
        }
        m_removed.erase(removed);
        // The last reference goes here: the child view destroys its window before the engine would.
        return 0;
    }
    return 0;
}

std::string HtmlCompositeView::SelectorOf(const boost::shared_ptr<IView>& child) const
{
    Children::const_iterator found = m_children.find(boost::weak_ptr<IView>(child));
    return found == m_children.end() ? std::string() : found->second;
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
