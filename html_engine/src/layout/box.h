// Geometry that layout leaves on each element, read by painting, hit testing and the window half.
// All rectangles are in document coordinates (before scrolling): subtract the scroll offsets of the
// scrolling ancestors (Box::scrollY) to get window client coordinates.
//
// An element holds its box (Node::LayoutBox), made when layout first reaches it and freed with it.
#pragma once

#include "html_engine/src/dom/node.h"
#include "html_engine/src/platform/platform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace html_engine {

// One piece of text on one line; its font and colour are those of `style` (the element the text
// belongs to, an inline element or the block itself). The characters are read from the text node they
// come from (`source`), without a copy, unless layout changed them (white space joined or collapsed);
// a line cut short ends with "…". Read only while the layout that made the run is current.
struct TextRun
{
    Rect rect;              // the run's box: x, top of the text, measured width, font height
    int baseline = 0;       // y of the baseline
    bool ellipsis = false;  // "…" follows the characters
    const Node* style = nullptr;
    const Node* source = nullptr;     // the text node; null: the characters are `own`
    uint32_t offset = 0, length = 0;  // the characters in the source's text
    std::unique_ptr<std::wstring> own;

    // The characters drawn.
    std::wstring Text() const;
    // The same without a copy when the run is a plain piece of its source: the result points into the
    // source's text, else into `scratch`.
    std::wstring_view View(std::wstring& scratch) const;
};

// Kept for every element layout reached: its members are ordered so that the box packs tightly.
struct Box
{
    Rect border;  // border box
    // Border widths and paddings, within kMaxEdge (layout keeps them there).
    int16_t borderTop = 0, borderRight = 0, borderBottom = 0, borderLeft = 0;
    int16_t paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    static constexpr int kMaxEdge = 32767;
    int contentHeight = 0;      // height of the laid out content (for scroll containers)
    int scrollY = 0;            // vertical scroll offset of a scroll container
    bool laidOut = false;       // false: not rendered (display none, collapsed, inside a closed select)
    bool scrolls = false;       // a vertical scroll container (overflow auto/scroll/hidden)
    bool clips = false;         // content is clipped to the padding box
    bool contained = false;     // nothing of the subtree is painted or hit outside the border box
    bool stacked = false;       // the laid out element children are contained, in normal flow and
                                // one below the other in child order: those that reach a given
                                // height are found by position (FirstChildBelow, layout/stacked.h)
    std::vector<TextRun> runs;  // text of the inline content laid out in this block

    Rect paddingBox() const
    {
        return {border.x + borderLeft, border.y + borderTop, border.w - borderLeft - borderRight,
                border.h - borderTop - borderBottom};
    }
    Rect contentBox() const
    {
        Rect p = paddingBox();
        return {p.x + paddingLeft, p.y + paddingTop, p.w - paddingLeft - paddingRight,
                p.h - paddingTop - paddingBottom};
    }
};

// The box of a node as layout left it: an element's own, else an empty one (not laid out), for a text
// node and for an element that layout has not reached.
inline const Box& BoxOf(const Node* node)
{
    static const Box none;
    const Box* box = node->LayoutBox();
    return box ? *box : none;
}

// An element's own box for layout to write, made when it has none. A text node has no box of its own:
// it gets an empty one that nothing writes.
Box& MutableBoxOf(Node* node);

}  // namespace html_engine
