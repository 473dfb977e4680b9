// Gives the window rounded top corners (square bottom corners) through its window region, and makes the
// region anew whenever the window's size changes.
#pragma once

#include "gui_framework/html_view_strategy.h"

namespace GuiFramework {

class HtmlWindowRoundRectStrategy : public IHtmlViewStrategy
{
public:
    HtmlWindowRoundRectStrategy(int ellipseWidth, int ellipseHeight)
        : m_ellipseWidth(ellipseWidth), m_ellipseHeight(ellipseHeight)
    {
    }

    uint32_t GetPriority() override { return 0; }
    // Never handles a message; on WM_SIZE of an attached window it follows the new size.
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    bool OnMouse(HWND, HELEMENT, EngineMouseParams*) override { return false; }
    // Sets the region for the window's current size; true when Windows took it.
    bool Attach(HWND window) override;

private:
    bool SetRegion(HWND window, int width, int height);

    int m_ellipseWidth;
    int m_ellipseHeight;
    HWND m_window = nullptr;
    SIZE m_regionSize = {-1, -1};
};

}  // namespace GuiFramework
