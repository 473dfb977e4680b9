// Swallows a plain close request (WM_CLOSE with wParam 0: Alt+F4, the task bar), so that only the
// program's own close (wParam 1) destroys the window.
#pragma once

#include "gui_framework/html_view_strategy.h"

namespace GuiFramework {

class IgnoreExitStrategy : public HtmlViewStrategyDummy
{
public:
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
};

}  // namespace GuiFramework
