// The exit confirmation: "popup-exit.htm" asking "Do you want to exit Velk PDF Removal Tool?"; its
// presenter turns the answer into IDYES, IDNO or IDCLOSE (-1 when the pop-up ended without one).
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "gui_framework/html_view.h"

// Anything implementing these four calls can be handed to ConfirmExitPresenter in place of the
// page.
struct IConfirmExitView
{
    virtual boost::signals2::connection ConnectClose(boost::signals2::slot<void()> slot) = 0;
    virtual boost::signals2::connection ConnectYes(boost::signals2::slot<void()> slot) = 0;
    virtual boost::signals2::connection ConnectNo(boost::signals2::slot<void()> slot) = 0;
    virtual void Close() = 0;

protected:
    // Protected and non-virtual, so nothing deletes through this interface. A boost::shared_ptr
    // made from a ConfirmExitView deletes it as that type.
    ~IConfirmExitView() = default;
};

class ConfirmExitView : public IConfirmExitView, public GuiFramework::HtmlView
{
public:
    ConfirmExitView(const std::wstring& pageName, const GuiFramework::ViewParams& params);

    boost::signals2::connection ConnectClose(boost::signals2::slot<void()> slot) override;
    boost::signals2::connection ConnectYes(boost::signals2::slot<void()> slot) override;
    boost::signals2::connection ConnectNo(boost::signals2::slot<void()> slot) override;
    void Close() override;

    bool OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters) override;

private:
    // One signal per button. Each may carry several slots, which run in the order they were
    // connected.
    boost::signals2::signal<void()> m_close;
    boost::signals2::signal<void()> m_yes;
    boost::signals2::signal<void()> m_no;
};

class ConfirmExitPresenter
{
public:
    explicit ConfirmExitPresenter(boost::shared_ptr<IConfirmExitView> view);

    void OnClose();
    void OnYes();
    void OnNo();
    int GetResult() const { return m_result; }

private:
    boost::shared_ptr<IConfirmExitView> m_view;
    // OnClose, OnYes and OnNo each overwrite it, so the last handler to run decides what GetResult
    // returns.
    int m_result = -1;
};
