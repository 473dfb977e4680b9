/*
 * Runs a modal dialog, built from an in-memory template, that hosts one HTML view window. DoModal
 * hands the object itself to the dialog manager as the creation parameter. DialogProc stores it in
 * the dialog's user data on WM_INITDIALOG and routes later messages to HandleMessage. InitDialog
 * makes the view the dialog's child, sizes both to the page's minimum content size and centres the
 * dialog in the work area near its owner.
 */
#include "gui_framework/html_dialog_impl.h"

#include "gui_framework/html_view.h"
#include "gui_framework/move_window_strategy.h"

#include <cstring>

namespace GuiFramework {
namespace {

const DWORD HostedViewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x56000000

// A dialog template without items, font, menu, class or title, at position and size 0.
struct DialogTemplate
{
    DialogTemplate(DWORD style, DWORD extendedStyle)
    {
        DLGTEMPLATE header = {};
        header.style = style;
        header.dwExtendedStyle = extendedStyle;
        std::memcpy(words, &header, sizeof(header));  // the three words after it stay 0
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words); }

    // The header's size is rounded up to whole WORDs, then three zero words follow for the empty
    // menu, class and title. DLGTEMPLATE is packed to 18 bytes, so (18 + 1) / 2 + 3 = 12 words.
    // The dialog manager needs the template DWORD-aligned.
    alignas(DWORD) WORD words[(sizeof(DLGTEMPLATE) + 1) / 2 + 3] = {};
};

// A null monitor or a failed query falls back to the primary display's work area; if that also
// fails, the result is the zero rectangle.
RECT WorkAreaNearest(HMONITOR monitor)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
    {
        RECT workArea = {0, 0, 0, 0};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        return workArea;
    }
    return info.rcWork;
}

}  // namespace

INT_PTR HtmlDialogImpl::DoModal()
{
    // Without a view window there is nothing to host and nothing whose end would end the dialog.
    if (!m_view || !m_view->GetHwnd())
        return -1;
    m_view->AddStrategy(boost::shared_ptr<HtmlMoveWindowStrategy2>(new HtmlMoveWindowStrategy2(true)));
    const DialogTemplate dialogTemplate(m_style, m_extendedStyle);
    // Without a parent HtmlView, the view's own parent window owns the dialog.
    HWND owner = m_parent ? m_parent->GetHwnd() : m_view->GetParentHwnd();
    HINSTANCE instance = m_view->GetViewParams().instance;
    // Blocks until EndDialog; `this` arrives as the WM_INITDIALOG lParam, so the object must
    // outlive the call.
    return DialogBoxIndirectParamW(instance, dialogTemplate.get(), owner, &HtmlDialogImpl::DialogProc,
                                   reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK HtmlDialogImpl::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HtmlDialogImpl* self = nullptr;
    // WM_INITDIALOG is the first message that carries the pointer; storing it in GWLP_USERDATA
    // lets every later message find the object.
    if (message == WM_INITDIALOG)
    {
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        self = reinterpret_cast<HtmlDialogImpl*>(lParam);
        self->m_dialog = dialog;
    }
    else
    {
        self = reinterpret_cast<HtmlDialogImpl*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        if (!self)
            return FALSE;  // before WM_INITDIALOG the dialog manager does the default processing
    }
    try
    {
        return self->HandleMessage(message, wParam);
    }
    catch (...)
    {
        // No exception may cross the dialog manager, which would leave the owner disabled and the dialog
        // behind: the dialog ends with -1, the owner is enabled again and the dialog window goes, taking
        // the view's window (its child by now) with it.
        EndDialog(dialog, -1);
        return TRUE;
    }
}

INT_PTR HtmlDialogImpl::HandleMessage(UINT message, WPARAM wParam)
{
    switch (message)
    {
    case WM_CLOSE:
        SendMessageW(m_view->GetHwnd(), WM_CLOSE, 0, 0);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCHITTEST:
        // A dialog procedure passes a result through DWLP_MSGRESULT. Answering HTCAPTION makes any
        // hit on the dialog itself act as a caption, so dragging moves it.
        SetWindowLongPtrW(m_dialog, DWLP_MSGRESULT, HTCAPTION);
        return TRUE;
    case WM_INITDIALOG:
        InitDialog();
        return TRUE;
    case WM_PARENTNOTIFY:
        if (wParam == WM_DESTROY)
        {
            // This makes DoModal return 0.
            EndDialog(m_dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void HtmlDialogImpl::InitDialog()
{
    HWND view = m_view->GetHwnd();
    SetParent(view, m_dialog);
    SetWindowLongW(view, GWL_STYLE, static_cast<LONG>(HostedViewStyle));
    // Width is measured first, because the minimum height depends on the width it is laid out at.
    const int width = EngineMinContentWidth(view);
    const int height = EngineMinContentHeight(view, static_cast<UINT>(width));
    SetWindowPos(m_dialog, nullptr, 0, 0, width, height, SWP_NOZORDER);
    SetWindowPos(view, nullptr, 0, 0, width, height, SWP_NOZORDER);
    // Centring must follow the resize, since CenterWindow reads the dialog's current rectangle.
    CenterWindow();
    EngineUpdateWindow(view);
    ShowWindow(view, SW_SHOW);
    UpdateWindow(view);
    m_view->OnShow();
    m_view->OnDialogInit();
}

void HtmlDialogImpl::CenterWindow()
{
    HWND owner = GetWindow(m_dialog, GW_OWNER);
    RECT dialogRect = {0, 0, 0, 0};
    GetWindowRect(m_dialog, &dialogRect);
    RECT centre, area;
    const LONG ownerStyle = owner ? GetWindowLongW(owner, GWL_STYLE) : 0;
    // A hidden or minimised owner has no useful rectangle, so the dialog is centred in its own
    // monitor's work area instead.
    if (owner && (ownerStyle & WS_VISIBLE) && !(ownerStyle & WS_MINIMIZE))
    {
        GetWindowRect(owner, &centre);
        area = WorkAreaNearest(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST));
    }
    else
    {
        area = WorkAreaNearest(MonitorFromWindow(m_dialog, MONITOR_DEFAULTTONEAREST));
        centre = area;
    }
    const POINT position = CenterInArea(dialogRect, centre, area);
    // The -1 sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(m_dialog, nullptr, position.x, position.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT CenterInArea(const RECT& window, const RECT& centre, const RECT& area)
{
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    POINT position;
    // Example: a 300-wide window over centre 0..1000 gives x = 500 - 150 = 350. With area right
    // 400, x becomes 100. A 500-wide window in area 0..400 gets -100 from the right clamp, then 0
    // from the left clamp.
    position.x = (centre.left + centre.right) / 2 - width / 2;
    position.y = (centre.top + centre.bottom) / 2 - height / 2;
    if (position.x + width > area.right)
        position.x = area.right - width;
    if (position.x < area.left)
        position.x = area.left;
    if (position.y + height > area.bottom)
        position.y = area.bottom - height;
    if (position.y < area.top)
        position.y = area.top;
    return position;
}

}  // namespace GuiFramework
