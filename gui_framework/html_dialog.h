// A modal dialog that runs one HTML view over another: the view (seen through the application's interface
// View, implemented by a class derived from HtmlView), a presenter made from it, and the dialog window of
// HtmlDialogImpl. Use: construct, prepare the view through GetView, DoModal, read the presenter.
#pragma once

#include "gui_framework/html_dialog_impl.h"
#include "gui_framework/html_view.h"
#include "gui_framework/view.h"

#include <boost/noncopyable.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>

namespace GuiFramework {

template <class View, class Presenter>
class HtmlDialog final : private boost::noncopyable
{
public:
    // The parent may be empty; a parent or view that is not an HtmlView counts as none.
    HtmlDialog(boost::shared_ptr<IView> parent, boost::shared_ptr<View> view)
    {
        m_view = view;
        m_impl.reset(new HtmlDialogImpl(HtmlDialogImpl::DefaultStyle, 0));
        m_impl->m_view = boost::dynamic_pointer_cast<HtmlView>(view);
        if (parent)
            m_impl->m_parent = boost::dynamic_pointer_cast<HtmlView>(parent);
        m_presenter.reset(new Presenter(view));
    }

    // Returns when the dialog has ended: 0, or -1 when it could not be created.
    virtual INT_PTR DoModal() { return m_impl->DoModal(); }

    boost::shared_ptr<View> GetView() const { return m_view; }
    boost::shared_ptr<Presenter> GetPresenter() const { return m_presenter; }

private:
    std::unique_ptr<HtmlDialogImpl> m_impl;
    boost::shared_ptr<Presenter> m_presenter;
    boost::shared_ptr<View> m_view;
};

}  // namespace GuiFramework
