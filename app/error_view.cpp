/*
 * Shows an installer exit code in the error page and closes the page on request. SetErrorCode
 * fills #message from InstallerErrorMessage. A click on either close control fires m_close, whose
 * presenter handler posts WM_CLOSE to the window.
 */
#include "app/error_view.h"

#include <boost/bind/bind.hpp>
#include <boost/lexical_cast.hpp>

#include "app/installer_error_text.h"

ErrorView::ErrorView(const std::wstring& pageName, const GuiFramework::ViewParams& params)
    : GuiFramework::HtmlView(pageName, params)
{
}

boost::signals2::connection ErrorView::ConnectClose(boost::signals2::slot<void()> slot)
{
    return m_close.connect(slot);
}

void ErrorView::Close()
{
    PostMessageW(GetHwnd(), WM_CLOSE, 0, 0);
}

std::wstring InstallerErrorMessage(int code, const TranslateFunction& translate)
{
    // A negative code becomes a large unsigned value outside the table, so it takes the generic
    // message.
    const std::wstring text = GetInstallerErrorText(static_cast<unsigned int>(code));
    // Example, with translation leaving text as it stands: 1603 gives "Fatal error during
    // installation.<br>Code: 1603", and 1602 (an empty entry) gives "Installation error.<br>Code:
    // 1602".
    std::wstring message =
        text.empty() ? translate(L"Installation error.<br>Code:") : translate(text) + L"<br>" + translate(L"Code:");
    message += L" ";
    try
    {
        message += boost::lexical_cast<std::wstring>(code);
    }
    catch (...)
    {
        // The message then ends with the blank.
    }
    return message;
}

void ErrorView::SetErrorCode(int code)
{
    ElementList list = select("#message");
    // The text goes to jquery::html as markup, so its <br> breaks the line. Translate is bound to
    // this view, so the page's own translation applies.
    jquery::html(InstallerErrorMessage(code, boost::bind(&ErrorView::Translate, this, boost::placeholders::_1)), list);
    ReleaseElements(list);
}

bool ErrorView::OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters)
{
    htmlayout::dom::element target(element);
    if (parameters && parameters->cmd == ENGINE_BUTTON_CLICK)
    {
        // Both the title-bar button and the page's close button end the pop-up the same way.
        if (MatchesSelector(target, ".close-btn") || MatchesSelector(target, "#close"))
            m_close();
    }
    return false;
}

ErrorPresenter::ErrorPresenter(boost::shared_ptr<IErrorView> view) : m_view(view)
{
    m_view->ConnectClose(boost::bind(&ErrorPresenter::OnClose, this));
}

void ErrorPresenter::OnClose()
{
    m_view->Close();
}
