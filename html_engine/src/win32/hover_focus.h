// The page's hover and focus states: the deepest element under the pointer and its ancestors carry the
// hover state, the focused element the focus state. Changing them restyles the elements; telling the
// page's handlers is the caller's.
#pragma once

#include "html_engine/src/dom/node_ref.h"

#include <vector>

namespace html_engine {
namespace win32 {

class HoverAndFocus
{
public:
    Node* Hovered() const { return m_hovered.Get(); }
    Node* Focused() const { return m_focused.Get(); }

    // Moves the hover state to `node` and its ancestors (none when null); answers the element hovered
    // before.
    NodeRef MoveHover(Node* node);
    void MoveFocus(Node* node);
    // Lets every element go, with no state changed: the window is being destroyed.
    void Forget();

private:
    NodeRef m_hovered;
    std::vector<NodeRef> m_hoverChain;  // it and its ancestors, all with the hover state
    NodeRef m_focused;
};

}  // namespace win32
}  // namespace html_engine
