// Behaviours that the host gives page elements. An element whose style names a behaviour the window half
// does not implement itself is offered to the host with the attach-behaviour notification (0xB07); the
// element procedure, tag and event groups it answers are attached to the element and get the events of
// the element and of its descendants (the groups of the mask, and group 0 always: attached, detached)
// before the window's own handler. A change of behaviour of an element styled before is reported (0xB08)
// once the handler of the old one is detached. An element that leaves the page (removed, or the page
// replaced) loses its handler, and so does every element when the window is destroyed.
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/dom/node_ref.h"

#include <windows.h>

#include <string>
#include <vector>

namespace html_engine {
namespace win32 {

class ElementBehaviors
{
public:
    explicit ElementBehaviors(HWND page) : m_page(page) {}
    ElementBehaviors(const ElementBehaviors&) = delete;
    ElementBehaviors& operator=(const ElementBehaviors&) = delete;

    // Detaches the handlers of elements that left the page, then goes through the document's recorded
    // behaviour changes. The notifications run host code: a page replaced meanwhile ends the pass (the
    // new page's update follows).
    void Update(WindowState& state);
    // Every handler detached: the window is being destroyed.
    void DetachAll();
    // Offers an event to the handlers of the target and of its ancestors, innermost first; TRUE when one
    // handled it.
    BOOL Dispatch(Node* target, UINT group, void* parameters);

private:
    struct Handler
    {
        NodeRef element;
        std::string name;
        EngineElementEventProc proc;
        LPVOID tag;
        UINT groups;
    };

    bool IsAttached(const Node* node) const;
    void Detach(const Node* node);
    void Attach(WindowState& state, Node* node, const std::string& name);
    void ReportChanged(WindowState& state, Node* node, const std::string& from, const std::string& to);
    static void SendInitialization(const Handler& handler, UINT command);

    HWND m_page;
    std::vector<Handler> m_handlers;  // at most one per element
};

}  // namespace win32
}  // namespace html_engine
