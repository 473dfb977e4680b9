/*
 * Keeps one Entry per windowed element found in the page and keeps the host's windows on their
 * elements' boxes. Update reports the entries whose elements left the page, asks the host for
 * windows of newly entered elements and places them, then places every window. PlaceOne builds a
 * Placement from the content box clipped by the client area and by the clipping ancestors. It
 * hides the window when nothing shows, and otherwise sets a window region and moves the window.
 * Every notification runs host code, so m_releases and the document pointer are checked after each
 * one, and a pass overtaken by ReleaseAll or by a page replacement stops.
 */
#include "html_engine/src/win32/windowed_elements.h"

#include "common/win_handles.h"

#include "html_engine/src/css/style.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/win32/element_records.h"

#include <algorithm>

namespace html_engine {
namespace win32 {

namespace {

// Placing never changes the stacking order and never activates the host's window.
const UINT kPlaceFlags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;

// Where an element's window goes, in the page window's client coordinates: the element's content box,
// and the part of it that shows (empty: the window is hidden).
struct Placement
{
    RECT box{};
    RECT visible{};
};

Placement PlacementOf(Document& document, HWND page, const Node* node)
{
    Placement placement;
    const ComputedStyle* style = node->Style();
    // Called before the laid-out check because it may lay the page out, which fills the box that
    // BoxOf reads.
    const Rect border = document.ClientRect(node);  // lays the page out first when it must
    if (!BoxOf(node).laidOut || !style || style->visibility != Visibility::Visible)
        return placement;
    const Box& layout = BoxOf(node);
    // The content box is the border box less borders and padding; for example, a border box
    // spanning x 10..110, with border 1 and padding 4 on each side, gives x 15..105.
    const RECT box{border.x + layout.borderLeft + layout.paddingLeft, border.y + layout.borderTop + layout.paddingTop,
                   border.right() - layout.borderRight - layout.paddingRight,
                   border.bottom() - layout.borderBottom - layout.paddingBottom};
    RECT client{};
    GetClientRect(page, &client);
    RECT visible{};
    if (!IntersectRect(&visible, &box, &client))
        return placement;
    // Each clipping ancestor narrows the visible part to its padding box (its border box less
    // borders); an empty intersection at any level leaves the placement empty, which hides the
    // window.
    for (const Node* ancestor = node->Parent(); ancestor; ancestor = ancestor->Parent())
    {
        const Box& clip = BoxOf(ancestor);
        if (!clip.clips)
            continue;
        const Rect outer = document.ClientRect(ancestor);
        const RECT padding{outer.x + clip.borderLeft, outer.y + clip.borderTop, outer.right() - clip.borderRight,
                           outer.bottom() - clip.borderBottom};
        if (!IntersectRect(&visible, &visible, &padding))
            return placement;
    }
    placement.box = box;
    placement.visible = visible;
    return placement;
}

UINT ThreadFlags(HWND control)
{
    // A window of another thread is moved without waiting for that thread.
    return GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId() ? 0 : SWP_ASYNCWINDOWPOS;
}

bool IsShown(HWND control)
{
    return (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Hide(HWND control)
{
    if (IsWindow(control) && IsShown(control))
        SetWindowPos(control, nullptr, 0, 0, 0, 0,
                     kPlaceFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | ThreadFlags(control));
}

}  // namespace

void WindowedElements::Update(WindowState& state)
{
    Document* document = state.document.get();
    if (!document)
        return;
    // A snapshot of the release count; interrupted compares against it after each notification.
    const unsigned releases = m_releases;
    const auto interrupted = [&] { return m_releases != releases || state.document.get() != document; };

    // Elements that left the page are reported first, so their windows are hidden and handed back
    // before any new ones are asked for.
    for (const Entry& entry : TakeRecordsOfElementsGone(m_entries, document))
        Report(state, entry);
    if (interrupted())
        return;

    const std::vector<NodeRef> entered = document->TakeEnteredWindowed();
    for (const NodeRef& node : entered)
    {
        // Skips nodes now in another document and nodes already asked for, so a node entered twice
        // gets one request.
        if (OwnerDocument(node.Get()) != document || IsTracked(node.Get()))
            continue;
        Entry entry;
        entry.element = node;
        entry.control = Ask(state, node.Get());
        if (interrupted())
        {
            // The entry was never stored, so it is reported here; Report does nothing when the
            // host answered none.
            Report(state, entry);  // the page or its window went while the host answered
            return;
        }
        // Stored even without a window, so IsTracked keeps the element from being asked about
        // again.
        m_entries.push_back(entry);
        if (!entry.control)
            continue;
        PlaceOne(*document, entry);
        // PlaceOne worked on a local copy; it is written back only when the last entry is still
        // this element, since host code run by moving the window may have changed the list.
        if (!m_entries.empty() && m_entries.back().element.Get() == node.Get())
            m_entries.back() = entry;
        ReportPlaced(state, entry);
        if (interrupted())
            return;
    }
    Place(*document);
}

void WindowedElements::ReportPlaced(WindowState& state, const Entry& entry)
{
    EngineCreateControlRecord placed{};
    placed.header.hwndFrom = m_page;
    placed.header.code = ENGINE_CONTROL_CREATED;
    placed.element = reinterpret_cast<HELEMENT>(entry.element.Get());
    placed.parent = m_page;
    placed.control = entry.control;
    state.Notify(&placed.header);
}

HWND WindowedElements::Ask(WindowState& state, Node* node)
{
    EngineCreateControlRecord record{};
    record.header.hwndFrom = m_page;
    record.header.code = ENGINE_CREATE_CONTROL;
    record.element = reinterpret_cast<HELEMENT>(node);
    record.parent = m_page;
    state.Notify(&record.header);
    HWND control = record.control;
    // Not a window of its own (none, gone, the page window or one of its ancestors, another element's).
    if (!control || !IsWindow(control) || control == m_page || IsChild(control, m_page) || IsUsed(control))
        return nullptr;
    return control;
}

void WindowedElements::Place(Document& document)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        Entry entry = m_entries[i];  // a copy: moving a window runs that window's own code
        PlaceOne(document, entry);
        // Written back only when index i still holds the same element, since the list may have
        // shrunk or shifted while the window moved.
        if (i < m_entries.size() && m_entries[i].element.Get() == entry.element.Get())
            m_entries[i] = entry;
    }
}

void WindowedElements::PlaceOne(Document& document, Entry& entry)
{
    HWND control = entry.control;
    if (!control || !IsWindow(control))
        return;
    const Placement where = PlacementOf(document, m_page, entry.element.Get());
    if (IsRectEmpty(&where.visible))
    {
        Hide(control);
        return;
    }
    CutToVisible(entry, where.box, where.visible);
    PutOnBox(control, where.box);
}

void WindowedElements::CutToVisible(Entry& entry, const RECT& box, const RECT& visible)
{
    // The part outside the clip is cut away by a window region.
    RECT clip = visible;
    // The region is in the window's own coordinates, so the clip is shifted by the box's top-left;
    // a box at (100,50) with the visible part starting at (100,80) gives a region starting at
    // (0,30).
    OffsetRect(&clip, -box.left, -box.top);
    // When the window is wholly visible, any region is removed. clipped only changes when
    // SetWindowRgn succeeds, so a failed call is tried again on the next placement.
    if (EqualRect(&visible, &box))
    {
        if (entry.clipped && SetWindowRgn(entry.control, nullptr, TRUE))
            entry.clipped = false;
    }
    else if (!entry.clipped || !EqualRect(&clip, &entry.clip))
    {
        Common::GdiObject<HRGN> region(CreateRectRgnIndirect(&clip));
        if (region && SetWindowRgn(entry.control, region.Get(), TRUE))
        {
            region.Detach();  // the window owns the region now
            entry.clipped = true;
            entry.clip = clip;
        }
    }
}

void WindowedElements::PutOnBox(HWND control, const RECT& pageBox)
{
    // The box in the coordinates of the window's parent: the screen's for a window without one.
    HWND parent = GetAncestor(control, GA_PARENT);
    if (parent == GetDesktopWindow())
        parent = nullptr;
    RECT box = pageBox;
    MapWindowPoints(m_page, parent, reinterpret_cast<POINT*>(&box), 2);
    RECT now{};
    GetWindowRect(control, &now);
    // The current rectangle comes in screen coordinates and is mapped the same way, so it can be
    // compared with box.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    const bool shown = IsShown(control);
    // Already shown in the right place: SetWindowPos is skipped, so nothing moves or repaints.
    if (shown && EqualRect(&now, &box))
        return;
    SetWindowPos(control, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 kPlaceFlags | (shown ? 0 : SWP_SHOWWINDOW) | ThreadFlags(control));
}

void WindowedElements::ReleaseAll(WindowState& state)
{
    // Bumped first, so an Update whose notification led here sees interrupted() and stops.
    ++m_releases;
    std::vector<Entry> all;
    // Swapped out before reporting, so host code run by the reports finds no entries for Place or
    // Update to touch.
    all.swap(m_entries);
    for (const Entry& entry : all)
        Report(state, entry);
}

void WindowedElements::Report(WindowState& state, const Entry& entry)
{
    if (!entry.control)
        return;  // an ordinary box: no window to report
    Hide(entry.control);
    // Removed without a repaint, since the window is already hidden; after the report, the window
    // is the host's.
    if (entry.clipped && IsWindow(entry.control))
        SetWindowRgn(entry.control, nullptr, FALSE);
    EngineDestroyControlRecord record{};
    record.header.hwndFrom = m_page;
    record.header.code = ENGINE_DESTROY_CONTROL;
    record.element = reinterpret_cast<HELEMENT>(entry.element.Get());
    record.control = entry.control;
    state.Notify(&record.header);
}

bool WindowedElements::IsTracked(const Node* node) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [node](const Entry& entry) { return entry.element.Get() == node; });
}

bool WindowedElements::IsUsed(HWND control) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [control](const Entry& entry) { return entry.control == control; });
}

}  // namespace win32
}  // namespace html_engine
