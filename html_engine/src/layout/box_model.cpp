#include "html_engine/src/layout/box_model.h"

#include "html_engine/src/layout/box.h"

#include <algorithm>

namespace html_engine {

namespace {

// Border widths and paddings as a box keeps them.
int EdgeWithinBox(int width)
{
    return std::max(-Box::kMaxEdge, std::min(width, Box::kMaxEdge));
}

}  // namespace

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

void MarkNotLaidOut(Node* n)
{
    if (Box* box = n->LayoutBox())
    {
        box->laidOut = false;
        box->runs.clear();
    }
    for (Node* c : n->Children())
        if (c->IsElement())
            MarkNotLaidOut(c);
}

void Translate(Node* n, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    Box& b = MutableBoxOf(n);
    b.border.x += dx;
    b.border.y += dy;
    for (TextRun& r : b.runs)
    {
        r.rect.x += dx;
        r.rect.y += dy;
        r.baseline += dy;
    }
    for (Node* c : n->Children())
        if (c->IsElement() && BoxOf(c).laidOut)
            Translate(c, dx, dy);
}

}  // namespace html_engine
