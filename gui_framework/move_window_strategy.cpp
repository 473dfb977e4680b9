/*
 * Turns a page's caption-area elements into a window drag handle. OnMessage passes WM_NCHITTEST to
 * HitTest, which finds the engine element under the cursor and answers HTCAPTION (or
 * HTTRANSPARENT) only when that element itself carries the attribute. It passes a right-button
 * release on the caption to ShowSystemMenu. AdoptedElement releases each element reference the
 * engine hands out, on every return path.
 */
#include "gui_framework/move_window_strategy.h"

namespace GuiFramework {
namespace {

// Gives back the one reference the engine hands over with an out handle.
class AdoptedElement
{
public:
    AdoptedElement() = default;
    AdoptedElement(const AdoptedElement&) = delete;
    AdoptedElement& operator=(const AdoptedElement&) = delete;
    ~AdoptedElement()
    {
        if (m_handle)
            EngineElementRelease(m_handle);
    }
    HELEMENT* Out() { return &m_handle; }
    HELEMENT Get() const { return m_handle; }

private:
    HELEMENT m_handle = nullptr;
};

// True when the element itself (not one of its parents) carries the attribute caption-area.
bool IsCaptionElement(HELEMENT element)
{
    AdoptedElement found;
    // The match may come back as a parent of the element, so the found handle is compared with the
    // element itself.
    int result = EngineMatchSelector(element, "[caption-area]", 1, found.Out());
    return result == ENGINE_OK && found.Get() != nullptr && found.Get() == element;
}

}  // namespace

LRESULT HtmlMoveWindowStrategy2::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled)
{
    if (message == WM_NCHITTEST)
        return HitTest(window, lParam, handled);
    if (message == WM_NCRBUTTONUP && wParam == HTCAPTION)
        ShowSystemMenu(window, lParam);
    return 0;
}

LRESULT HtmlMoveWindowStrategy2::HitTest(HWND window, LPARAM lParam, int* handled)
{
    POINT point = PointFromLParam(lParam);
    ScreenToClient(window, &point);
    AdoptedElement element;
    EngineElementAtPoint(window, point.x, point.y, element.Out());
    if (!element.Get() || !IsCaptionElement(element.Get()))
        return HTCLIENT;
    *handled = 1;
    return m_transparent ? HTTRANSPARENT : HTCAPTION;
}

void HtmlMoveWindowStrategy2::ShowSystemMenu(HWND window, LPARAM lParam)
{
    POINT point = PointFromLParam(lParam);  // screen coordinates, as the menu wants them
    HMENU menu = GetSystemMenu(window, FALSE);
    // Sizing, maximising and restoring are greyed and minimising enabled before the menu opens.
    // With TPM_RETURNCMD the chosen command is returned instead of posted, so it is sent here as
    // WM_SYSCOMMAND; 0 means the menu was dismissed.
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, window, nullptr));
    if (command != 0)
        SendMessageW(window, WM_SYSCOMMAND, command, 0);
}

}  // namespace GuiFramework
