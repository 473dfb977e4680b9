/*
 * Ends the window procedure with 0 for a WM_CLOSE whose wParam is 0; every other message passes
 * on.
 */
#include "gui_framework/ignore_exit_strategy.h"

namespace GuiFramework {

LRESULT IgnoreExitStrategy::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM, int* handled)
{
    if (message == WM_CLOSE && wParam == 0)
        *handled = 1;
    return 0;
}

}  // namespace GuiFramework
