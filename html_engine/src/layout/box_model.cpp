/*
 * Turns a style's margins, paddings and border widths into pixels, and finds where a run of inline
 * content ends among a block's children. Also walks laid out subtrees to mark them not rendered or
 * to move them.
 */
#include "html_engine/src/layout/box_model.h"

#include "html_engine/src/layout/box.h"

#include <algorithm>

namespace html_engine {

namespace {

// Border widths and paddings as a box keeps them.
int EdgeWithinBox(int width)
{
    // Clamping fits the value into the box's int16_t fields: 40000 becomes 32767 and -40000
    // becomes -32767.
    return std::max(-Box::kMaxEdge, std::min(width, Box::kMaxEdge));
}

}  // namespace

size_t EndOfInlineRun(const ChildList& children, size_t from)
{
    size_t end = from;
    // A hidden or out of flow child does not end the run, so text on both sides of it is one run.
    while (end < children.size() &&
           (IsInlineLevel(children[end]) || IsHiddenElement(children[end]) || IsOutOfFlow(children[end])))
        ++end;
    return end;
}

Edges ResolveEdges(const ComputedStyle& style, int reference)
{
    Edges edges;
    edges.margin = MapSides(style.margin, [reference](const Length& margin) { return margin.Resolve(reference, 0); });
    edges.padding = MapSides(
        style.padding, [reference](const Length& padding) { return EdgeWithinBox(padding.Resolve(reference, 0)); });
    for (Side side : kAllSides)
        edges.border[side] = style.borderVisible[side] ? EdgeWithinBox(style.borderWidth[side]) : 0;
    return edges;
}

void MarkNotLaidOut(Node* element)
{
    if (Box* box = element->LayoutBox())
    {
        box->laidOut = false;
        box->runs.clear();
    }
    for (Node* child : element->Children())
        if (child->IsElement())
            MarkNotLaidOut(child);
}

void Translate(Node* element, int dx, int dy)
{
    // When nothing moves, returning early also avoids making a box for an element that has none.
    if (dx == 0 && dy == 0)
        return;
    Box& box = MutableBoxOf(element);
    box.border.x += dx;
    box.border.y += dy;
    for (TextRun& run : box.runs)
    {
        run.rect.x += dx;
        run.rect.y += dy;
        run.baseline += dy;
    }
    for (Node* child : element->Children())
        if (child->IsElement() && BoxOf(child).laidOut)
            Translate(child, dx, dy);
}

int MarginBoxWidth(const Node* element, int reference)
{
    // Margins are resolved again from the style and added to the stored border box.
    return BoxOf(element).border.w + ResolveEdges(StyleOf(element), reference).margin.Horizontal();
}

int MarginBoxHeight(const Node* element, int reference)
{
    return BoxOf(element).border.h + ResolveEdges(StyleOf(element), reference).margin.Vertical();
}

}  // namespace html_engine
