/*
 * Routes the page window's mouse, wheel, key, capture and focus messages. Each mouse handler
 * hit-tests the document, moves the hover, lets the scroll bars, the pressed button or the
 * drop-down selects take their part, and sends the event to the page's handlers. A handler may
 * destroy the window, so the element that was hit is held by a NodeRef, and m_page.Destroyed() is
 * checked after each call that reaches the page. A message that is consumed is answered with
 * kHandled; kPassedOn leaves it to default processing.
 */
#include "html_engine/src/win32/page_input.h"

#include "html_engine/engine.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/page_window.h"

namespace html_engine {
namespace win32 {
namespace {

// WHEEL_DELTA is 120, so one notch forward (delta 120) scrolls by -120 * 60 / 120 = -60 pixels.
const int kWheelStep = 60;  // pixels per wheel notch

}  // namespace

PageInput::PageInput(PageWindow& page) : m_page(page), m_scrollBars(page), m_buttonPress(page), m_dropDownSelect(page)
{
}

MessageAnswer PageInput::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam), wParam);
        return kHandled;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        OnButtonDown(PointOf(lParam), wParam, message);
        return kHandled;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        OnButtonUp(PointOf(lParam), wParam, message);
        return kHandled;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointOf(lParam), wParam);
        return kHandled;
    case WM_MOUSEWHEEL:
        // The wheel message carries screen coordinates; OnWheel converts them to client
        // coordinates itself.
        return OnWheel(PointOf(lParam), GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return kHandled;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return kPassedOn;
    case WM_KEYDOWN:
        return OnKeyDown(UINT(wParam));
    case WM_GETDLGCODE:
        // Inside a dialog, this makes arrow keys and characters come to the page instead of moving
        // the dialog's focus.
        return LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS);
    case WM_KILLFOCUS:
        // Losing the keyboard focus closes any open drop-down list.
        CloseList();
        return kPassedOn;
    default:
        return kPassedOn;
    }
}

void PageInput::OnMouseMove(POINT at, WPARAM keys)
{
    // Leave tracking is re-armed on every move, even when there is no document.
    TrackLeave();
    if (!m_page.Doc())
        return;
    if (m_scrollBars.Dragging())
    {
        m_scrollBars.DragTo(at);
        return;
    }
    Node* node = HitTest(at);
    NodeRef hold(node);
    HoverOver(node);
    // HoverOver runs the leave and enter handlers, and those can destroy the window.
    if (m_page.Destroyed())
        return;
    m_scrollBars.PointerAt(node, at);
    m_buttonPress.PointerOver(node);
    if (node)
        m_page.SendMouse(node, ENGINE_MOUSE_MOVE, at, keys);
}

void PageInput::OnButtonDown(POINT at, WPARAM keys, UINT button)
{
    if (!m_page.Doc())
        return;
    Node* node = HitTest(at);
    NodeRef hold(node);
    HoverOver(node);
    if (m_page.Destroyed() || !node)
        return;
    const bool left = button == WM_LBUTTONDOWN;
    if (left && m_scrollBars.Press(node, at))
        return;  // the scroll bar takes its clicks before the page sees them
    // A press the page's handlers consumed ends here, as does any press that is not the left
    // button; only a left press reaches the controls.
    if (m_page.SendMouse(node, ENGINE_MOUSE_DOWN, at, keys) || m_page.Destroyed() || !left)
        return;
    PressControl(node);
}

void PageInput::PressControl(Node* node)
{
    // A drop-down select is looked for before a button, so it takes the press when both apply.
    if (Node* select = DropDownOf(node))
    {
        if (IsDisabled(select))
            return;
        m_hoverFocus.MoveFocus(select);
        m_dropDownSelect.Toggle(select);
        return;
    }
    Node* button = ButtonOf(node);
    if (!button || IsDisabled(button))
        return;
    m_hoverFocus.MoveFocus(button);
    m_buttonPress.Press(button);
}

void PageInput::OnButtonUp(POINT at, WPARAM keys, UINT button)
{
    if (!m_page.Doc())
        return;
    const bool left = button == WM_LBUTTONUP;
    // EndDrag answers true when a drag was in progress; the release then belongs to the drag
    // alone.
    if (left && m_scrollBars.EndDrag())
        return;
    Node* node = HitTest(at);
    NodeRef hold(node);
    // The press is taken back before the page's handlers run, so it ends even when they consume
    // the release.
    const NodeRef pressed = m_buttonPress.Release();  // whichever mouse button went up
    if (m_page.Destroyed() || (node && m_page.SendMouse(node, ENGINE_MOUSE_UP, at, keys)))
        return;
    // The release may land on a different element from the one pressed; ButtonPress decides from
    // both.
    if (left && !m_page.Destroyed())
        m_buttonPress.ReleasedOver(pressed.Get(), node);
}

void PageInput::OnDoubleClick(POINT at, WPARAM keys)
{
    Node* node = HitTest(at);
    NodeRef hold(node);
    if (node && m_page.SendMouse(node, ENGINE_MOUSE_DCLICK, at, keys))
        return;
    // The second press of a double click acts as a press (a fast second click on a button is a click).
    if (!m_page.Destroyed())
        OnButtonDown(at, keys, WM_LBUTTONDOWN);
}

MessageAnswer PageInput::OnWheel(POINT screen, int delta, WPARAM keys)
{
    POINT at = screen;
    // Wheel messages can also reach this window when the pointer is outside its client area.
    ScreenToClient(m_page.Hwnd(), &at);
    RECT client;
    GetClientRect(m_page.Hwnd(), &client);
    // Outside the client area the message is left to default handling.
    if (!Inside(client, at))
        return kPassedOn;
    Node* node = HitTest(at);
    NodeRef hold(node);
    if (node && (m_page.SendMouse(node, ENGINE_MOUSE_WHEEL, at, keys) || m_page.Destroyed()))
        return kHandled;
    // The node may be null here, because no element was hit.
    Node* container = ScrollContainerOf(node);
    if (!container)
        return kPassedOn;
    m_page.ScrollBy(container, -delta * kWheelStep / WHEEL_DELTA);
    return kHandled;
}

MessageAnswer PageInput::OnKeyDown(UINT key)
{
    bool used = false;
    // An open list takes every key before the focused element is considered.
    if (m_dropDownSelect.IsOpen())
        used = m_dropDownSelect.OnListKey(key);
    else if (Node* focused = m_hoverFocus.Focused())
        used = m_buttonPress.OnKey(focused, key) || m_dropDownSelect.OnKey(focused, key);
    return used ? kHandled : kPassedOn;
}

void PageInput::OnMouseLeave()
{
    m_trackingLeave = false;
    if (m_buttonPress.Pressing() || m_scrollBars.Dragging())
        return;  // the capture keeps the press; the hover goes when it ends
    HoverOver(nullptr);
    m_scrollBars.PointerLeft();
}

void PageInput::OnCaptureChanged(HWND capture)
{
    // A capture that moves to this window itself is not a loss.
    if (capture == m_page.Hwnd())
        return;
    m_buttonPress.CaptureLost();
    m_scrollBars.CaptureLost();
}

void PageInput::Forget()
{
    m_dropDownSelect.Close();
    m_hoverFocus.Forget();
    m_buttonPress.Forget();
    m_scrollBars.Forget();
}

Node* PageInput::HitTest(POINT at) const
{
    Document* document = m_page.Doc();
    return document ? document->HitTest(at.x, at.y) : nullptr;
}

void PageInput::HoverOver(Node* node)
{
    // Leave and enter events go out only when the hovered element changes.
    if (node == m_hoverFocus.Hovered())
        return;
    const NodeRef left = m_hoverFocus.MoveHover(node);
    const POINT none{0, 0};
    if (left)
        m_page.SendMouse(left.Get(), ENGINE_MOUSE_LEAVE, none, 0);
    // Hovered() is read again, because the leave handler may have changed the hover or destroyed
    // the window.
    if (m_hoverFocus.Hovered() && !m_page.Destroyed())
        m_page.SendMouse(m_hoverFocus.Hovered(), ENGINE_MOUSE_ENTER, none, 0);
}

void PageInput::TrackLeave()
{
    if (m_trackingLeave)
        return;
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_page.Hwnd(), 0};
    // The flag is set only when TrackMouseEvent succeeds, so a failed request is retried on the
    // next move; WM_MOUSELEAVE ends the tracking, and OnMouseLeave clears the flag.
    m_trackingLeave = TrackMouseEvent(&track) != FALSE;
}

}  // namespace win32
}  // namespace html_engine
