// The window half of one engine window: painting (double-buffered), the mouse, the wheel and the keys,
// the page's controls (buttons, drop-down lists, scroll containers), and what the host gives elements
// (windows of windowed elements, behaviours). Kept on the window's state (api/window_state.h) and used
// only on the window's thread.
//
// Updates: when the document changes, the window posts itself an update message; that message, a paint
// and EngineUpdateWindow, whichever comes first, bring the host's behaviours and windows up to date and,
// once after each load, report the document loaded (0xB0A).
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/dom/node_ref.h"
#include "html_engine/src/win32/back_buffer.h"
#include "html_engine/src/win32/control_painter.h"
#include "html_engine/src/win32/element_behaviors.h"
#include "html_engine/src/win32/windowed_elements.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace html_engine {
namespace win32 {

class DropDownList;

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
    // Paints the page into a device context (the window's back buffer, or a test's bitmap).
    void PaintInto(HDC dc, const RECT& area);

    HWND Hwnd() const { return m_hwnd; }
    bool Destroyed() const { return m_destroyed; }

    // The page changed: the window is repainted and an update is posted.
    void PageChanged() override;

    // Used by the drop-down list.
    void ChooseOption(Node* select, int index);
    void ListClosed();

private:
    std::shared_ptr<WindowState> State() const;
    Document* Doc() const;

    void Paint();
    void UpdateElements();
    void OnMouseMove(POINT at, WPARAM keys);
    void OnButtonDown(POINT at, WPARAM keys, UINT button);
    void OnButtonUp(POINT at, WPARAM keys, UINT button);
    void OnDoubleClick(POINT at, WPARAM keys);
    bool OnWheel(POINT screen, int delta, WPARAM keys);
    bool OnKeyDown(UINT key);
    void OnMouseLeave();
    void OnCaptureLost();
    void OnDestroy();

    Node* HitTest(POINT at);
    void SetHover(Node* node);
    void SetFocus(Node* node);
    void ChangeState(Node* node, unsigned set, unsigned clear);
    void ScrollBy(Node* container, int delta);
    void ScrollTo(Node* container, int offset);
    void InvalidateNode(Node* node);

    // Event dispatch to the window's element-event procedure; false when the window went away meanwhile
    // or the procedure did not handle it.
    BOOL SendMouse(Node* target, UINT command, POINT at, WPARAM keys);
    BOOL SendBehavior(Node* target, UINT command, int value, bool withValue);

    HWND m_hwnd;
    bool m_destroyed = false;
    bool m_tracking = false;
    BackBuffer m_buffer;
    ControlIndex m_controls;
    NodeRef m_hover;                    // deepest element under the pointer
    std::vector<NodeRef> m_hoverChain;  // it and its ancestors, all with the hover state
    NodeRef m_pressed;                  // the element that got the left button down
    NodeRef m_pressedButton;            // the button it belongs to (active state while over it)
    NodeRef m_focus;
    NodeRef m_thumbDrag;  // container whose thumb is dragged
    int m_thumbGrab = 0;  // pointer y minus thumb top at the grab
    NodeRef m_thumbHover;
    std::unique_ptr<DropDownList> m_list;
    ElementBehaviors m_behaviors;
    WindowedElements m_windowed;
    bool m_updatePosted = false;
    bool m_scrolling = false;    // inside ScrollTo: the page's own repaint request is not needed
    bool m_updating = false;     // inside UpdateElements
    bool m_updateAgain = false;  // an update was asked for meanwhile
};

}  // namespace win32
}  // namespace html_engine
