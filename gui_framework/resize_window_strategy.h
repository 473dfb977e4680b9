// Resizing at the window's borders: a 3-pixel band answers the sizing hit-test codes, the window cannot
// be made smaller than its page's minimum content size, and it maximises to its monitor's work area.
#pragma once

#include <boost/noncopyable.hpp>

#include "gui_framework/html_view_strategy.h"

namespace GuiFramework {

class HtmlResizeWindowStrategy2 : public IHtmlViewStrategy, private boost::noncopyable
{
public:
    uint32_t GetPriority() override { return 100; }
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnMouse(HWND, HELEMENT, EngineMouseParams*) override { return false; }
    // Measures the page's minimum content size of the window.
    bool Attach(HWND window) override;

private:
    LRESULT GetMinMaxInfo(HWND window, MINMAXINFO* info, int* handled);
    static LRESULT HitTest(HWND window, LPARAM lParam, int* handled);

    int m_minWidth = 0;
    int m_minHeight = 0;
};

// Fills the size record for a window on the given monitor: maximised to the monitor's work area (the
// position relative to the monitor's own origin, as Windows expects it on every monitor), never smaller
// than the minimum size. The other members keep what Windows filled in.
void FillMinMaxInfo(MINMAXINFO& info, const MONITORINFO& monitor, int minWidth, int minHeight);

// The sizing hit-test code of a point in client coordinates of a client rectangle; HTCLIENT (not
// handled) for the inner part and for points outside the rectangle.
LRESULT BorderHitTest(const RECT& client, POINT point);

}  // namespace GuiFramework
