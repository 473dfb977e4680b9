// The engine's `button` behaviour: a left press on an enabled button makes it active and holds the mouse
// capture; it looks pressed only while the pointer is over it. Released over it, the press clicks it (a
// button-click event to its handlers), and so do Enter and Space while it has the focus.
#pragma once

#include "html_engine/src/dom/node_ref.h"

#include <windows.h>

namespace html_engine {
namespace win32 {

class PageWindow;

class ButtonPress
{
public:
    explicit ButtonPress(PageWindow& page) : m_page(page) {}
    ButtonPress(const ButtonPress&) = delete;
    ButtonPress& operator=(const ButtonPress&) = delete;

    bool Pressing() const { return static_cast<bool>(m_pressed); }
    void Press(Node* button);
    // The pointer moved over `node`: the pressed button is active while the node is in it.
    void PointerOver(Node* node);
    // A mouse button went up: the press ends; answers the button that was pressed (none when none was).
    NodeRef Release();
    // The press ended where `node` is: a click when that is inside the pressed button.
    void ReleasedOver(Node* pressed, Node* node);
    // A key down with `focused` focused: true when it was Enter or Space on a button.
    bool OnKey(Node* focused, UINT key);
    void CaptureLost();
    // Lets the button go: the window is being destroyed.
    void Forget() { m_pressed.Reset(); }

private:
    void Click(Node* button);

    PageWindow& m_page;
    NodeRef m_pressed;  // the button that got the left button down
};

}  // namespace win32
}  // namespace html_engine
