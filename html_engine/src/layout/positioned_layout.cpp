#include "html_engine/src/layout/positioned_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/layout/layout_pass.h"

#include <utility>

namespace html_engine {

void PositionedLayout::BeginContainingBlock()
{
    m_deferred.emplace_back();
}

void PositionedLayout::EndContainingBlock(const Rect& containingBlock)
{
    const std::vector<Node*> elements = std::move(m_deferred.back());
    m_deferred.pop_back();
    for (Node* element : elements)
        Place(element, containingBlock);
}

void PositionedLayout::Defer(Node* a, int x, int y)
{
    // The static position, used when no offset is given.
    Box& b = MutableBoxOf(a);
    b.border.x = x;
    b.border.y = y;
    b.laidOut = true;
    m_deferred.back().push_back(a);
}

void PositionedLayout::Place(Node* a, const Rect& cb)
{
    const ComputedStyle& s = StyleOf(a);
    int staticX = BoxOf(a).border.x, staticY = BoxOf(a).border.y;
    bool stretch = s.width.IsAuto() && !s.left.IsAuto() && !s.right.IsAuto();
    int limit = stretch ? -1 : cb.w;
    int availWidth = cb.w;
    if (stretch)
        availWidth = cb.w - s.left.Resolve(cb.w) - s.right.Resolve(cb.w);
    int height = m_pass.blocks.Layout(a, 0, 0, availWidth, limit, cb.h);
    Edges e = ResolveEdges(s, cb.w);
    int width = BoxOf(a).border.w + e.margin.right + e.margin.left;
    int x = staticX, y = staticY;
    if (!s.left.IsAuto())
        x = cb.x + s.left.Resolve(cb.w);
    else if (!s.right.IsAuto())
        x = cb.right() - s.right.Resolve(cb.w) - width;
    if (!s.top.IsAuto())
        y = cb.y + s.top.Resolve(cb.h);
    else if (!s.bottom.IsAuto())
        y = cb.bottom() - s.bottom.Resolve(cb.h) - height;
    Translate(a, x, y);
}

}  // namespace html_engine
