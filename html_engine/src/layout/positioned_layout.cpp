/*
 * Keeps out-of-flow elements per containing block as a stack, and works out the space and the
 * position of each once its containing block is known. Calls to BeginContainingBlock and
 * EndContainingBlock must pair up, innermost last, and Defer adds to the innermost one open.
 */
#include "html_engine/src/layout/positioned_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"

#include <utility>

namespace html_engine {

void DeferredOutOfFlow::BeginContainingBlock()
{
    m_deferred.emplace_back();
}

std::vector<Node*> DeferredOutOfFlow::EndContainingBlock()
{
    // Hands back the elements of the innermost containing block and closes it, so a matching Begin
    // must come first.
    std::vector<Node*> elements = std::move(m_deferred.back());
    m_deferred.pop_back();
    return elements;
}

void DeferredOutOfFlow::Defer(Node* element, int x, int y)
{
    Box& box = MutableBoxOf(element);
    // The static position is kept in the border box's origin until the element is placed.
    box.border.x = x;
    box.border.y = y;
    box.laidOut = true;
    m_deferred.back().push_back(element);
}

OutOfFlowSpace SpaceOutOfFlow(const ComputedStyle& style, const Rect& containingBlock)
{
    const int width = containingBlock.w;
    const std::optional<int> height =
        containingBlock.h >= 0 ? std::optional<int>(containingBlock.h) : std::nullopt;  // a negative one is none
    if (style.width.IsAuto() && !style.left.IsAuto() && !style.right.IsAuto())
    {
        // Both offsets given with an auto width stretch the box between them: width 300, left 20
        // and right 30 leave 250.
        const int between = width - style.left.Resolve(width) - style.right.Resolve(width);
        return OutOfFlowSpace{ContainingBlock{between, height}, WidthRule::Fill()};
    }
    // Otherwise the box shrinks to fit, at most the containing block's width.
    return OutOfFlowSpace{ContainingBlock{width, height}, WidthRule::ShrinkToFit(width)};
}

Rect PlaceOutOfFlow(const ComputedStyle& style, const Rect& containingBlock, Rect marginBox)
{
    const Rect& cb = containingBlock;
    // Left wins over right and top over bottom; where both are auto, the static position passed in
    // stays.
    if (!style.left.IsAuto())
        marginBox.x = cb.x + style.left.Resolve(cb.w);
    else if (!style.right.IsAuto())
        marginBox.x = cb.right() - style.right.Resolve(cb.w) - marginBox.w;
    if (!style.top.IsAuto())
        marginBox.y = cb.y + style.top.Resolve(cb.h);
    else if (!style.bottom.IsAuto())
        marginBox.y = cb.bottom() - style.bottom.Resolve(cb.h) - marginBox.h;
    return marginBox;
}

}  // namespace html_engine
