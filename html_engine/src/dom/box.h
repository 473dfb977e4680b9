// Geometry that layout leaves on each element, read by painting, hit testing and the window half.
// All rectangles are in document coordinates (before scrolling): subtract the scroll offsets of the
// scrolling ancestors (Box::scrollY) to get window client coordinates.
#pragma once

#include <string>
#include <vector>

namespace html_engine {

class Node;

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// One piece of text on one line; its font and colour are those of `style` (the element the text
// belongs to, an inline element or the block itself).
struct TextRun
{
    Rect rect;               // the run's box: x, top of the text, measured width, font height
    int baseline = 0;        // y of the baseline
    std::wstring text;
    const Node* style = nullptr;
};

struct Box
{
    bool laidOut = false;         // false: not rendered (display none, collapsed, inside a closed select)
    Rect border;                  // border box
    int borderTop = 0, borderRight = 0, borderBottom = 0, borderLeft = 0;
    int paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    int contentHeight = 0;        // height of the laid out content (for scroll containers)
    int scrollY = 0;              // vertical scroll offset of a scroll container
    bool scrolls = false;         // a vertical scroll container (overflow auto/scroll/hidden)
    bool clips = false;           // content is clipped to the padding box
    bool contained = false;       // nothing of the subtree is painted or hit outside the border box
    bool stacked = false;         // the laid out element children are contained, in normal flow and
                                  // one below the other in child order: those that reach a given
                                  // height are found by position (FirstChildBelow, layout/stacked.h)
    std::vector<TextRun> runs;    // text of the inline content laid out in this block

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

}  // namespace html_engine
