// The installer-error pop-up: "popup-common-error.htm" with the Windows Installer's message for the exit
// code, closed by its close button or "CLOSE".
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "app/translate_function.h"
#include "gui_framework/html_view.h"

struct IErrorView
{
    virtual boost::signals2::connection ConnectClose(boost::signals2::slot<void()> slot) = 0;
    virtual void Close() = 0;
    virtual void SetErrorCode(int code) = 0;

protected:
    ~IErrorView() = default;
};

class ErrorView : public IErrorView, public GuiFramework::HtmlView
{
public:
    ErrorView(const std::wstring& pageName, const GuiFramework::ViewParams& params);

    boost::signals2::connection ConnectClose(boost::signals2::slot<void()> slot) override;
    void Close() override;
    void SetErrorCode(int code) override;

    bool OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters) override;

private:
    boost::signals2::signal<void()> m_close;
};

// The message "#message" shows for a code: the installer's text, a line break and "Code:" with the code,
// or "Installation error.<br>Code:" with the code for codes without a text.
std::wstring InstallerErrorMessage(int code, const TranslateFunction& translate);

class ErrorPresenter
{
public:
    explicit ErrorPresenter(boost::shared_ptr<IErrorView> view);

    void OnClose();
    int GetResult() const { return m_result; }

private:
    boost::shared_ptr<IErrorView> m_view;
    int m_result = -1;
};
