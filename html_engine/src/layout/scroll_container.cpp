#include "html_engine/src/layout/scroll_container.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"

#include <algorithm>
#include <climits>

namespace html_engine {

namespace {

// A box without area paints nothing of its own.
bool Within(const Rect& r, const Rect& bounds)
{
    return r.w <= 0 || r.h <= 0 ||
           (r.x >= bounds.x && r.y >= bounds.y && r.right() <= bounds.right() && r.bottom() <= bounds.bottom());
}

// Whether nothing of a laid out child's subtree is painted or hit outside the child's border box.
// Inline elements are not laid out as blocks: their flag is worked out here from their children.
bool StaysInside(Node* c)
{
    Box& b = MutableBoxOf(c);
    if (IsOutOfFlow(c))
        return false;
    if (IsInlineLevel(c) && !IsAtom(c))
    {
        bool contained = true;
        for (Node* g : c->Children())
            if (g->IsElement() && BoxOf(g).laidOut)
                contained = contained && StaysInside(g) && Within(BoxOf(g).border, b.border);
        b.contained = b.clips || contained;
    }
    return b.clips || b.contained;
}

}  // namespace

void SetOverflow(const Node* n, const ComputedStyle& s, Box& b, int paddingBoxHeight)
{
    // Buttons keep their caption inside their border, as controls do.
    b.clips = s.overflowX != Overflow::Visible || s.overflowY != Overflow::Visible ||
              (s.ellipsis && s.whiteSpace == WhiteSpace::NoWrap) || n->Tag() == "button";
    b.scrolls = s.overflowY == Overflow::Auto || s.overflowY == Overflow::Scroll;
    if (b.scrolls)
        b.scrollY = std::max(0, std::min(b.scrollY, b.contentHeight - paddingBoxHeight));
    else
        b.scrollY = 0;
}

void MarkExtent(Node* n)
{
    Box& b = MutableBoxOf(n);
    bool contained = true;
    for (const TextRun& run : b.runs)
        contained = contained && Within(run.rect, b.border);
    bool stacked = true;
    int lastBottom = INT_MIN;
    for (Node* c : n->Children())
    {
        if (!c->IsElement() || !BoxOf(c).laidOut)
            continue;
        const bool staysInside = StaysInside(c);
        contained = contained && staysInside && Within(BoxOf(c).border, b.border);
        stacked = stacked && staysInside && BoxOf(c).border.y >= lastBottom;
        lastBottom = std::max(lastBottom, BoxOf(c).border.bottom());
    }
    b.contained = b.clips || contained;
    b.stacked = stacked;
}

}  // namespace html_engine
