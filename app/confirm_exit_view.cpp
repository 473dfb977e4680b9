/*
 * Connects the exit-confirmation page to its presenter. OnBehaviorEvent turns a button click into
 * one of three signals. The presenter's constructor hooks its handlers to those signals, and each
 * handler closes the window and records which answer it got.
 */
#include "app/confirm_exit_view.h"

#include <boost/bind/bind.hpp>

ConfirmExitView::ConfirmExitView(const std::wstring& pageName, const GuiFramework::ViewParams& params)
    : GuiFramework::HtmlView(pageName, params)
{
}

boost::signals2::connection ConfirmExitView::ConnectClose(boost::signals2::slot<void()> slot)
{
    return m_close.connect(slot);
}

boost::signals2::connection ConfirmExitView::ConnectYes(boost::signals2::slot<void()> slot)
{
    return m_yes.connect(slot);
}

boost::signals2::connection ConfirmExitView::ConnectNo(boost::signals2::slot<void()> slot)
{
    return m_no.connect(slot);
}

void ConfirmExitView::Close()
{
    PostMessageW(GetHwnd(), WM_CLOSE, 0, 0);
}

bool ConfirmExitView::OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters)
{
    htmlayout::dom::element target(element);
    if (parameters && parameters->cmd == ENGINE_BUTTON_CLICK)
    {
        // These are separate checks, not else-if. An element matching several selectors fires each
        // matching signal, in the order close, yes, no.
        if (MatchesSelector(target, ".close-btn"))
            m_close();
        if (MatchesSelector(target, "#yes"))
            m_yes();
        if (MatchesSelector(target, "#no"))
            m_no();
    }
    return false;
}

ConfirmExitPresenter::ConfirmExitPresenter(boost::shared_ptr<IConfirmExitView> view) : m_view(view)
{
    // The slots keep a raw this and the connections are not kept, so the presenter must outlive
    // any firing of the view's signals.
    m_view->ConnectClose(boost::bind(&ConfirmExitPresenter::OnClose, this));
    m_view->ConnectYes(boost::bind(&ConfirmExitPresenter::OnYes, this));
    m_view->ConnectNo(boost::bind(&ConfirmExitPresenter::OnNo, this));
}

void ConfirmExitPresenter::OnClose()
{
    // Close only posts WM_CLOSE, so the window is still open when the result is set on the next
    // line.
    m_view->Close();
    m_result = IDCLOSE;
}

void ConfirmExitPresenter::OnYes()
{
    m_view->Close();
    m_result = IDYES;
}

void ConfirmExitPresenter::OnNo()
{
    m_view->Close();
    m_result = IDNO;
}
