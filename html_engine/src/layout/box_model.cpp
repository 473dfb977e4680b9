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

Edges ResolveEdges(const ComputedStyle& s, int reference)
{
    Edges e;
    for (int i = 0; i < 4; ++i)
    {
        e.margin[i] = s.margin[i].Resolve(reference, 0);
        e.padding[i] = EdgeWithinBox(s.padding[i].Resolve(reference, 0));
        e.border[i] = s.borderVisible[i] ? EdgeWithinBox(s.borderWidth[i]) : 0;
    }
    return e;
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
