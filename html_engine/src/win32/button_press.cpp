/*
 * Follows one left press on a button: Press, then PointerOver as the mouse moves, then Release,
 * whose result goes to ReleasedOver. CaptureLost and Forget end a press with no click. The active
 * state is set and cleared through ChangeState.
 */
#include "html_engine/src/win32/button_press.h"

#include "html_engine/engine.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/page_window.h"

namespace html_engine {
namespace win32 {

void ButtonPress::Press(Node* button)
{
    m_pressed = NodeRef(button);
    ChangeState(button, ENGINE_STATE_ACTIVE, 0);
    SetCapture(m_page.Hwnd());
}

void ButtonPress::PointerOver(Node* node)
{
    if (!m_pressed)
        return;
    if (ButtonOf(node) == m_pressed.Get())
        ChangeState(m_pressed.Get(), ENGINE_STATE_ACTIVE, 0);
    else
        ChangeState(m_pressed.Get(), 0, ENGINE_STATE_ACTIVE);
}

NodeRef ButtonPress::Release()
{
    // The press is emptied before the capture goes, so a CaptureLost call during ReleaseCapture
    // finds nothing pressed.
    NodeRef pressed = std::move(m_pressed);
    if (pressed)
    {
        ChangeState(pressed.Get(), 0, ENGINE_STATE_ACTIVE);
        // Only a capture this window holds is released.
        if (GetCapture() == m_page.Hwnd())
            ReleaseCapture();
    }
    return pressed;
}

void ButtonPress::ReleasedOver(Node* pressed, Node* node)
{
    if (pressed && ButtonOf(node) == pressed)
        Click(pressed);
}

bool ButtonPress::OnKey(Node* focused, UINT key)
{
    Node* button = ButtonOf(focused);
    if (!button || (key != VK_RETURN && key != VK_SPACE))
        return false;
    Click(button);
    return true;
}

void ButtonPress::CaptureLost()
{
    // Clears the active look without a click; with no press, ChangeState gets null and does
    // nothing.
    const NodeRef pressed = std::move(m_pressed);
    ChangeState(pressed.Get(), 0, ENGINE_STATE_ACTIVE);
}

void ButtonPress::Click(Node* button)
{
    // A button disabled since the press, or by the time the key came, is not clicked.
    if (!IsDisabled(button))
        m_page.SendBehavior(button, ENGINE_BUTTON_CLICK, 0, false);
}

}  // namespace win32
}  // namespace html_engine
