/*
 * Turns left presses, pointer moves and button releases over scroll containers into scrolling
 * through PageWindow, and remembers whose thumb is dragged and whose is hovered. Press either
 * pages the container or grabs the thumb and takes the mouse capture. DragTo then scrolls while a
 * drag lasts, and EndDrag or CaptureLost ends it. Look hands both states to painting, and each
 * change of them repaints the container concerned.
 */
#include "html_engine/src/win32/scroll_bar_input.h"

#include "html_engine/src/win32/page_window.h"
#include "html_engine/src/win32/window_messages.h"

namespace html_engine {
namespace win32 {

bool ScrollBarInput::Press(Node* node, POINT at)
{
    Node* container = ScrollContainerOf(node);
    Document* document = m_page.Doc();
    if (!container || !document)
        return false;
    const ScrollBar bar = ScrollBarOf(*document, container);
    if (!bar.visible || !Inside(bar.track, at))
        return false;
    if (Inside(bar.thumb, at))
        GrabThumb(container, bar, at);
    else
        m_page.ScrollBy(container, at.y < bar.thumb.top ? -bar.visibleHeight : bar.visibleHeight);
    return true;
}

void ScrollBarInput::GrabThumb(Node* container, const ScrollBar& bar, POINT at)
{
    m_dragged = NodeRef(container);
    // Kept so the thumb stays at the same spot under the pointer; DragTo subtracts it before
    // turning the thumb's top into a scroll offset.
    m_grabOffset = at.y - bar.thumb.top;
    SetCapture(m_page.Hwnd());
    InvalidateRect(m_page.Hwnd(), &bar.track, FALSE);
}

void ScrollBarInput::DragTo(POINT at)
{
    Document* document = m_page.Doc();
    if (!m_dragged || !document)
        return;
    // The bar is read anew on each move, because scrolling and the host's handlers can change the
    // layout between moves.
    const ScrollBar bar = ScrollBarOf(*document, m_dragged.Get());
    m_page.ScrollTo(m_dragged.Get(), ScrollForThumb(bar, at.y - m_grabOffset));
}

bool ScrollBarInput::EndDrag()
{
    if (!m_dragged)
        return false;
    // Moved out before ReleaseCapture, so a capture-lost notice triggered by the release finds no
    // drag and does nothing.
    const NodeRef container = std::move(m_dragged);
    if (GetCapture() == m_page.Hwnd())
        ReleaseCapture();
    m_page.InvalidateNode(container.Get());
    return true;
}

void ScrollBarInput::CaptureLost()
{
    if (!m_dragged)
        return;
    // No ReleaseCapture here: the capture already belongs to another window.
    const NodeRef container = std::move(m_dragged);
    m_page.InvalidateNode(container.Get());
}

void ScrollBarInput::PointerAt(Node* node, POINT at)
{
    Node* container = ScrollContainerOf(node);
    Document* document = m_page.Doc();
    Node* thumbOf = nullptr;
    if (container && document)
    {
        const ScrollBar bar = ScrollBarOf(*document, container);
        if (bar.visible && Inside(bar.thumb, at))
            thumbOf = container;
    }
    // Null clears the hover look when the pointer is on no thumb.
    SetHovered(thumbOf);
}

void ScrollBarInput::PointerLeft()
{
    if (!m_hovered)
        return;
    const NodeRef container = std::move(m_hovered);
    m_page.InvalidateNode(container.Get());
}

void ScrollBarInput::SetHovered(Node* container)
{
    // The same container means nothing is repainted, so moving within one thumb does not
    // invalidate on every move.
    if (container == m_hovered.Get())
        return;
    if (m_hovered)
        m_page.InvalidateNode(m_hovered.Get());
    m_hovered = NodeRef(container);
    if (m_hovered)
        m_page.InvalidateNode(m_hovered.Get());
}

ScrollBarLook ScrollBarInput::Look() const
{
    ScrollBarLook look;
    look.pressedThumbOf = m_dragged.Get();
    look.hoveredThumbOf = m_hovered.Get();
    return look;
}

void ScrollBarInput::Forget()
{
    m_dragged.Reset();
    m_hovered.Reset();
}

}  // namespace win32
}  // namespace html_engine
