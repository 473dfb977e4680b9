// A window whose whole client area shows one page of the page storage through the HTML engine. The
// constructor creates the window at once, hidden and borderless, loads the page, sizes the window to the
// page's minimum content size, centres it and takes its caption from the page's title. Every window
// message then passes four stages, each of which can end it: posted calls, the engine (whose answer counts
// only for a view hosted as a child window), the strategies (highest priority first) and the view's own
// handling. The loop's window count follows WM_CREATE and WM_DESTROY whatever the earlier stages answer,
// and no exception leaves the window procedure or the engine's callbacks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "gui_framework/html_event_handler.h"
#include "gui_framework/html_notification_handler.h"
#include "gui_framework/html_view_invoker.h"
#include "gui_framework/html_view_strategy.h"
#include "gui_framework/jquery/jquery.h"
#include "gui_framework/view.h"
#include "gui_framework/view_params.h"

namespace GuiFramework {

class HtmlView : public IView,
                 public HtmlEventHandler<HtmlView>,
                 public HtmlNotificationHandler<HtmlView>,
                 public jquery::host,
                 private boost::noncopyable,
                 public Common::Invoker<HtmlView>
{
public:
    // Throws std::runtime_error "CreateWindow fail" when the window cannot be created; when a later step
    // throws, the window is destroyed before the exception leaves.
    HtmlView(const std::wstring& pageName, const ViewParams& params);
    ~HtmlView();

    void OnShow() override {}
    void OnHide() override {}
    HWND GetHwnd() override { return m_window; }
    // The owner a dialog takes when it has no parent view: the desktop.
    virtual HWND GetParentHwnd();
    // Paints the page, attaches every strategy and shows the window.
    virtual void Show();
    // Keeps the strategies sorted by priority, highest first (equal ones in the order added), and
    // attaches the new one at once.
    virtual void AddStrategy(boost::shared_ptr<IHtmlViewStrategy> strategy);
    // Hook: called on WM_SIZE with the size kind.
    virtual void OnResize(WPARAM sizeKind) {}
    // The localizer's plural text for the key (the key itself without a localizer), with every "%1%"
    // replaced by the count; in such a text "%%" gives "%" and a percent sign that begins no directive
    // stays as it is.
    virtual std::wstring TranslatePlural(const std::wstring& key, int64_t count);
    virtual std::wstring Translate(const std::wstring& key);
    // Hook: called last when a dialog has set the view up.
    virtual void OnDialogInit() {}

    void SetMediaVariable(const std::wstring& name, const std::wstring& value);
    void OnLocaleChanged(boost::shared_ptr<ILocale> locale);
    ViewParams GetViewParams() const { return m_params; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The engine's callbacks for the view's window; the view is their tag.
    static BOOL CALLBACK ElementEventProc(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters);
    static LRESULT CALLBACK NotificationProc(UINT message, WPARAM controlId, LPARAM record, LPVOID tag);

    bool OnMouse(HELEMENT element, EngineMouseParams* parameters) override;
    bool OnScriptCall(HELEMENT element, EngineScriptCallParams* parameters) override;
    // Answers the engine's resource request from the view's storage: 1 when bytes were delivered, 0 for a
    // resource the storage lacks.
    LRESULT OnLoadData(EngineLoadDataRecord* record) override;
    LRESULT OnDocumentComplete() override;
    LRESULT OnDocumentLoaded() override;

    boost::signals2::connection ConnectDocumentComplete(const boost::function<void()>& slot)
    {
        return m_documentComplete.connect(slot);
    }
    boost::signals2::connection ConnectDocumentLoaded(const boost::function<void()>& slot)
    {
        return m_documentLoaded.connect(slot);
    }

    static const wchar_t* const kClassName;
    static const wchar_t* const kInitialTitle;

protected:
    void Init();
    void RegisterWindowClass();
    void CreateView();
    void CenterOnWorkArea();
    void UpdateTitle();

private:
    // Released on another thread than its window's: the window is cut from the view and destroyed on
    // its own thread (LeftWindowProc) when that thread takes the request. A message that the window's
    // thread is handling at that moment is not waited for: a view is released elsewhere only while its
    // thread is not inside it.
    void LeaveWindow();
    static UINT LeftWindowMessage();
    // Messages of a window without a view: before WM_CREATE, or after the view left it.
    static LRESULT LeftWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT RunStages(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OwnHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CountIn();
    void CountOut();

    HWND m_window = nullptr;
    ViewParams m_params;
    std::wstring m_pageName;
    std::vector<boost::shared_ptr<IHtmlViewStrategy>> m_strategies;
    boost::signals2::connection m_localeConnection;
    boost::signals2::signal<void()> m_documentComplete;
    boost::signals2::signal<void()> m_documentLoaded;
    bool m_counted = false;  // counted into the loop by WM_CREATE and not yet out again
};

// The window's place: half the difference between the work area's size and the window's, measured from
// the screen's origin (the work area's left and top edges are not added).
POINT CenteredOnWorkArea(const RECT& workArea, int width, int height);

}  // namespace GuiFramework
