// The mouse on the scroll bars of the page's scroll containers: a left press on the track pages the
// container, a press on the thumb drags it (holding the mouse capture) until the left button goes up or
// the capture is lost. The thumb under the pointer and the one dragged have looks of their own.
#pragma once

#include "html_engine/src/dom/node_ref.h"
#include "html_engine/src/win32/control_painter.h"
#include "html_engine/src/win32/controls.h"

#include <windows.h>

namespace html_engine {
namespace win32 {

class PageWindow;

class ScrollBarInput
{
public:
    explicit ScrollBarInput(PageWindow& page) : m_page(page) {}
    ScrollBarInput(const ScrollBarInput&) = delete;
    ScrollBarInput& operator=(const ScrollBarInput&) = delete;

    // A left press on `node` at `at`: true when it fell on the track of its scroll container's bar.
    bool Press(Node* node, POINT at);
    bool Dragging() const { return static_cast<bool>(m_dragged); }
    void DragTo(POINT at);
    // The left button went up: true when that ended a drag.
    bool EndDrag();
    void CaptureLost();
    // The pointer moved to `at`, over `node`: the thumb it is on, if any, shows its hover look.
    void PointerAt(Node* node, POINT at);
    void PointerLeft();

    ScrollBarLook Look() const;
    // Lets every element go: the window is being destroyed.
    void Forget();

private:
    void GrabThumb(Node* container, const ScrollBar& bar, POINT at);
    void SetHovered(Node* container);

    PageWindow& m_page;
    NodeRef m_dragged;     // the container whose thumb is dragged
    int m_grabOffset = 0;  // the pointer's y minus the thumb's top at the grab
    NodeRef m_hovered;     // the container whose thumb is under the pointer
};

}  // namespace win32
}  // namespace html_engine
