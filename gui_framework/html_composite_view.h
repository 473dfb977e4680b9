// An HTML view whose page embeds child views: each child's window becomes a child window of this one and
// the engine places it where the child's "widget" element stands. A removed child whose window the
// engine took for its widget is kept until the engine reports that widget's window destroyed; one whose
// widget the engine never took a window for is hidden here and not kept. Added again meanwhile, a child
// has its new widget, whatever its old ones' windows do.
#pragma once

#include <list>
#include <map>
#include <string>

#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

#include "gui_framework/composite_view.h"
#include "gui_framework/html_view.h"

namespace GuiFramework {

class HtmlCompositeView : public HtmlView, public ICompositeView
{
public:
    HtmlCompositeView(const std::wstring& pageName, const ViewParams& params);

    void AddView(int holderNumber, boost::shared_ptr<IView> child) override;
    void ShowView(boost::shared_ptr<IView> child) override;
    void HideView(boost::shared_ptr<IView> child) override;
    // Hides the child and takes its widget out of the page; a child not in the page (never added, or
    // removed since) is left alone. Only on the window's thread.
    virtual void RemoveView(boost::shared_ptr<IView> child);

    LRESULT OnCreateControl(EngineCreateControlRecord* record) override;
    LRESULT OnControlCreated(EngineCreateControlRecord* record) override;
    LRESULT OnDestroyControl(EngineDestroyControlRecord* record) override;

    static std::string WidgetSelector(const std::string& identifier);
    static std::string PlaceholderSelector(int holderNumber);

private:
    // A child's widget in the page.
    struct Widget
    {
        std::string selector;
        bool placed = false;  // the engine took the child's window for it: it reports that window destroyed
    };
    typedef std::map<boost::weak_ptr<IView>, Widget, boost::owner_less<boost::weak_ptr<IView>>> Children;

    // The child's widget selector; empty for a child not in the page.
    std::string SelectorOf(const boost::shared_ptr<IView>& child) const;
    void SetWidgetVisibility(const boost::shared_ptr<IView>& child, const wchar_t* visibility);

    Children m_children;
    // Children taken out of the page whose window the engine has yet to report destroyed.
    std::list<boost::shared_ptr<IView>> m_removed;
};

}  // namespace GuiFramework
