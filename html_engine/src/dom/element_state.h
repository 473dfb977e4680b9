// The state bits of an element (Node::State): pointer, focus and control states that selectors test.
// Their values are those of the public interface's element states, which hands them over unchanged.
#pragma once

namespace html_engine {

enum ElementState : unsigned
{
    kStateLink = 0x1,
    kStateHover = 0x2,
    kStateActive = 0x4,
    kStateFocus = 0x8,
    kStateVisited = 0x10,
    kStateCurrent = 0x20,
    kStateChecked = 0x40,
    kStateDisabled = 0x80,
    kStateReadOnly = 0x100,
    kStateExpanded = 0x200,
    kStateCollapsed = 0x400,
};

}  // namespace html_engine
