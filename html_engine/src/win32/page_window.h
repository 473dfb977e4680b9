// The window half of one engine window, kept on the window's state (api/window_state.h) and used only on
// the window's thread. It hands the window's messages to its parts: painting (PagePainter), the mouse and
// the keys (PageInput: hover and focus, scroll bars, buttons, drop-down selects), and keeps what the host
// gives elements (windows of windowed elements, behaviours) up to date; its parts reach the page, the
// page's handlers and scrolling through it.
//
// Updates: when the document changes, the window posts itself an update message; that message, a paint
// and EngineUpdateWindow, whichever comes first, bring the host's behaviours and windows up to date and,
// once after each load, report the document loaded (0xB0A).
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/win32/element_behaviors.h"
#include "html_engine/src/win32/page_input.h"
#include "html_engine/src/win32/page_painter.h"
#include "html_engine/src/win32/window_messages.h"
#include "html_engine/src/win32/windowed_elements.h"

#include <windows.h>

#include <memory>

namespace html_engine {
namespace win32 {

class PageWindow : public WindowHalf, public std::enable_shared_from_this<PageWindow>
{
public:
    explicit PageWindow(HWND window);
    ~PageWindow() override;
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    static std::shared_ptr<PageWindow> Find(HWND window);
    static std::shared_ptr<PageWindow> FindOrCreate(HWND window);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

    // Lays out and paints at once (EngineUpdateWindow).
    void UpdateNow();
    // The page changed: the window is repainted and an update is posted.
    void PageChanged() override;

    // What its parts reach through it. A handler of the host may replace the page or destroy the window
    // during any event sent: a part takes the document anew after one ran.
    HWND Hwnd() const { return m_hwnd; }
    bool Destroyed() const { return m_destroyed; }
    // The window's document; null when it has none or is being destroyed.
    Document* Doc() const;
    // Repaints the node's border box (and a pixel around it).
    void InvalidateNode(Node* node);
    // Scrolls a container: it is repainted and the windows of elements move along.
    void ScrollTo(Node* container, int offset);
    void ScrollBy(Node* container, int delta);

    // Event dispatch to the host's behaviours of the target and its ancestors, then to the window's
    // element-event procedure: TRUE when one handled it. A mouse event is answered TRUE too when the
    // window was destroyed while the behaviours had it.
    BOOL SendMouse(Node* target, UINT command, POINT at, WPARAM keys);
    BOOL SendBehavior(Node* target, UINT command, int value, bool withValue);

private:
    std::shared_ptr<WindowState> State() const;

    MessageAnswer Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSize(int width, int height);
    void OnMove();
    MessageAnswer OnSetCursor(UINT hitArea);
    void Paint();
    void UpdateElements();
    void ReportLoaded(WindowState& state);
    void OnDestroy();

    HWND m_hwnd;
    bool m_destroyed = false;
    PagePainter m_painter;
    PageInput m_input;
    ElementBehaviors m_behaviors;
    WindowedElements m_windowed;
    bool m_updatePosted = false;
    bool m_scrolling = false;    // inside ScrollTo: the page's own repaint request is not needed
    bool m_updating = false;     // inside UpdateElements
    bool m_updateAgain = false;  // an update was asked for meanwhile
};

}  // namespace win32
}  // namespace html_engine
