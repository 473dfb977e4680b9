/*
 * Lets a page window be resized and maximised at its borders. OnMessage routes WM_GETMINMAXINFO to
 * GetMinMaxInfo, which combines the minimum content size measured in Attach with the nearest
 * monitor's work area through FillMinMaxInfo. It routes WM_NCHITTEST to HitTest, which maps a
 * point near the client edge to a sizing code through BorderHitTest.
 */
#include "gui_framework/resize_window_strategy.h"

namespace GuiFramework {
namespace {
const int kBorderBand = 3;
}  // namespace

LRESULT HtmlResizeWindowStrategy2::OnMessage(HWND window, UINT message, WPARAM, LPARAM lParam, int* handled)
{
    switch (message)
    {
    case WM_GETMINMAXINFO:
        return GetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam), handled);
    case WM_NCHITTEST:
        return HitTest(window, lParam, handled);
    default:
        return 0;
    }
}

bool HtmlResizeWindowStrategy2::Attach(HWND window)
{
    m_minWidth = EngineMinContentWidth(window);
    // The minimum height is measured at the minimum width.
    m_minHeight = EngineMinContentHeight(window, static_cast<UINT>(m_minWidth));
    return false;
}

LRESULT HtmlResizeWindowStrategy2::GetMinMaxInfo(HWND window, MINMAXINFO* info, int* handled)
{
    *handled = 1;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (info && GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        FillMinMaxInfo(*info, monitor, m_minWidth, m_minHeight);
    return 0;
}

LRESULT HtmlResizeWindowStrategy2::HitTest(HWND window, LPARAM lParam, int* handled)
{
    RECT client;
    GetClientRect(window, &client);
    POINT point = PointFromLParam(lParam);
    ScreenToClient(window, &point);
    LRESULT code = BorderHitTest(client, point);
    if (code != HTCLIENT)
        *handled = 1;
    return code;
}

void FillMinMaxInfo(MINMAXINFO& info, const MONITORINFO& monitor, int minWidth, int minHeight)
{
    const RECT& work = monitor.rcWork;
    info.ptMaxSize.x = work.right - work.left;
    info.ptMaxSize.y = work.bottom - work.top;
    // A work area starting at x 1920 on a monitor whose origin is at 1920 gives 0; a 40-pixel
    // taskbar along the top gives y 40.
    info.ptMaxPosition.x = work.left - monitor.rcMonitor.left;
    info.ptMaxPosition.y = work.top - monitor.rcMonitor.top;
    info.ptMinTrackSize.x = minWidth;
    info.ptMinTrackSize.y = minHeight;
}

LRESULT BorderHitTest(const RECT& client, POINT point)
{
    if (!PtInRect(&client, point))
        return HTCLIENT;
    RECT inner = client;
    // A 100 by 100 client gives an inner rectangle of (3, 3) to (97, 97). Because PtInRect
    // excludes the right and bottom edges and the tests below use strict comparisons, the top and
    // left bands are 3 pixels wide (0 to 2) and the bottom and right bands 2 pixels (98 and 99).
    InflateRect(&inner, -kBorderBand, -kBorderBand);
    const bool top = point.y < inner.top;
    const bool bottom = point.y > inner.bottom;
    const bool left = point.x < inner.left;
    const bool right = point.x > inner.right;
    // Corners are tested before edges, so a point in two bands gets the diagonal code.
    if (top && left)
        return HTTOPLEFT;
    if (top && right)
        return HTTOPRIGHT;
    if (bottom && left)
        return HTBOTTOMLEFT;
    if (bottom && right)
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTCLIENT;
}

}  // namespace GuiFramework
