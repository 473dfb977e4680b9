#include "gui_framework/round_rect_strategy.h"

#include "common/win_handles.h"

namespace GuiFramework {
namespace {

typedef Common::GdiObject<HRGN> Region;

}  // namespace

LRESULT HtmlWindowRoundRectStrategy::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM, int*)
{
    if (message == WM_SIZE && window == m_window && wParam != SIZE_MINIMIZED)
    {
        RECT bounds;
        if (GetWindowRect(window, &bounds))
        {
            int width = bounds.right - bounds.left;
            int height = bounds.bottom - bounds.top;
            if (width != m_regionSize.cx || height != m_regionSize.cy)
                SetRegion(window, width, height);
        }
    }
    return 0;
}

bool HtmlWindowRoundRectStrategy::Attach(HWND window)
{
    m_window = window;
    RECT bounds;
    if (!GetWindowRect(window, &bounds))
        return false;
    return SetRegion(window, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

bool HtmlWindowRoundRectStrategy::SetRegion(HWND window, int width, int height)
{
    // The top band with rounded corners, joined with the rest of the window below it.
    Region corners(CreateRectRgn(0, 0, 0, 0));
    Region outline(CreateRoundRectRgn(0, 0, width, height, m_ellipseWidth, m_ellipseHeight));
    {
        Region band(CreateRectRgn(0, 0, width, m_ellipseHeight));
        CombineRgn(corners.Get(), outline.Get(), band.Get(), RGN_AND);
    }
    Region rest(CreateRectRgn(0, m_ellipseHeight, width, height));
    CombineRgn(outline.Get(), corners.Get(), rest.Get(), RGN_OR);
    // Remember the size first: SetWindowRgn may send size messages back to this strategy.
    SIZE previous = m_regionSize;
    m_regionSize.cx = width;
    m_regionSize.cy = height;
    if (!SetWindowRgn(window, outline.Get(), TRUE))
    {
        m_regionSize = previous;
        return false;
    }
    outline.Detach();  // the system owns it now
    return true;
}

}  // namespace GuiFramework
