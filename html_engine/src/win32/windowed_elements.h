// The windows of windowed elements (IsWindowedElement). When an update first finds such an element in the
// page (laid out, shown or not), the host is asked for its window (create-control, 0xB00); a window
// answered is placed on the element's content box and reported placed (0xB02); an answer of none leaves
// the element an ordinary empty box. Every later update, scroll and move of the page window keeps the
// window on the box: it is hidden while the element is not rendered (display none, collapsed, hidden) or
// lies wholly outside the padding boxes of its clipping ancestors and the page window, and cut to them
// (a window region) while it lies partly outside. When the element leaves the page (removed, or the page
// replaced) and when the page window is destroyed, the window is hidden and reported destroyed (0xB06):
// destroying it is the host's.
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/dom/node_ref.h"

#include <windows.h>

#include <vector>

namespace html_engine {
namespace win32 {

class WindowedElements
{
public:
    explicit WindowedElements(HWND page) : m_page(page) {}
    WindowedElements(const WindowedElements&) = delete;
    WindowedElements& operator=(const WindowedElements&) = delete;

    // Reports the windows of elements that left the page, asks for those of elements that entered it,
    // then places every window. The notifications run host code: a page replaced or a window destroyed
    // meanwhile ends the pass (what follows takes over).
    void Update(WindowState& state);
    // Places every window on its element's box again (after a scroll or a move of the page window).
    void Place(Document& document);
    // Every window reported destroyed: the page window is being destroyed.
    void ReleaseAll(WindowState& state);
    bool Empty() const { return m_entries.empty(); }

private:
    struct Entry
    {
        NodeRef element;
        HWND control = nullptr;  // null: answered with none
        bool clipped = false;    // a window region of ours is set
        RECT clip{};             // that region, in the window's coordinates
    };

    bool IsTracked(const Node* node) const;
    bool IsUsed(HWND control) const;
    HWND Ask(WindowState& state, Node* node);  // the host's answer, when it is a window to use
    void PlaceOne(Document& document, Entry& entry);
    // Boxes in the page window's client coordinates.
    static void CutToVisible(Entry& entry, const RECT& box, const RECT& visible);
    void PutOnBox(HWND control, const RECT& box);
    void ReportPlaced(WindowState& state, const Entry& entry);
    void Report(WindowState& state, const Entry& entry);

    HWND m_page;
    std::vector<Entry> m_entries;  // the elements asked for, in the order asked
    unsigned m_releases = 0;       // counts ReleaseAll, so that an update in progress sees it
};

}  // namespace win32
}  // namespace html_engine
