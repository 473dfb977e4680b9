/*
 * Keeps the hover and focus states of a page's elements in step with the pointer and the focused
 * element. On each hover move the chain from the hovered element up to the root is rebuilt;
 * elements found only in the old chain lose the hover state, and every element of the new chain is
 * given it.
 */
#include "html_engine/src/win32/hover_focus.h"

#include "html_engine/engine.h"
#include "html_engine/src/win32/controls.h"

#include <algorithm>

namespace html_engine {
namespace win32 {
namespace {

bool Holds(const std::vector<NodeRef>& chain, const Node* node)
{
    // Compares by pointer identity, so an element counts as held when the same node appears
    // anywhere in the chain.
    return std::any_of(chain.begin(), chain.end(), [node](const NodeRef& element) { return element.Get() == node; });
}

}  // namespace

NodeRef HoverAndFocus::MoveHover(Node* node)
{
    std::vector<NodeRef> chain;
    // A null node gives an empty chain, so every element that was hovered loses the hover state.
    for (Node* element = node; element; element = element->Parent())
        chain.emplace_back(element);
    for (const NodeRef& old : m_hoverChain)
    {
        if (!Holds(chain, old.Get()))
            ChangeState(old.Get(), 0, ENGINE_STATE_HOVER);
    }
    // Elements that were already hovered are given the hover state again, together with the ones
    // newly entered.
    for (const NodeRef& now : chain)
        ChangeState(now.Get(), ENGINE_STATE_HOVER, 0);
    m_hoverChain = std::move(chain);
    // The element hovered before is returned as a NodeRef, so it stays alive while the caller
    // tells it that the pointer left.
    NodeRef previous = std::move(m_hovered);
    m_hovered = NodeRef(node);
    return previous;
}

void HoverAndFocus::MoveFocus(Node* node)
{
    // Focusing the element that already has focus changes no state and restyles nothing.
    if (node == m_focused.Get())
        return;
    if (m_focused)
        ChangeState(m_focused.Get(), 0, ENGINE_STATE_FOCUS);
    m_focused = NodeRef(node);
    if (m_focused)
        ChangeState(m_focused.Get(), ENGINE_STATE_FOCUS, 0);
}

void HoverAndFocus::Forget()
{
    // Only the references are dropped; no element's state is changed.
    m_hovered.Reset();
    m_hoverChain.clear();
    m_focused.Reset();
}

}  // namespace win32
}  // namespace html_engine
