// Drags the window by the page's elements marked with the attribute caption-area, and shows the system
// menu on a right click there. A transparent strategy lets the hit test fall through to the hosting
// dialog instead, which then answers HTCAPTION itself.
#pragma once

#include "gui_framework/html_view_strategy.h"

namespace GuiFramework {

class HtmlMoveWindowStrategy2 : public HtmlViewStrategyDummy
{
public:
    explicit HtmlMoveWindowStrategy2(bool transparent) : m_transparent(transparent) {}

    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;

private:
    LRESULT HitTest(HWND window, LPARAM lParam, int* handled);
    static void ShowSystemMenu(HWND window, LPARAM lParam);

    bool m_transparent;
};

}  // namespace GuiFramework
