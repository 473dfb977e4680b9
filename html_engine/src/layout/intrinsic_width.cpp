#include "html_engine/src/layout/intrinsic_width.h"

#include "html_engine/src/dom/controls.h"
#include "html_engine/src/layout/layout_pass.h"

#include <algorithm>

namespace html_engine {

Intrinsic IntrinsicWidths::Outer(Node* n)
{
    const ComputedStyle& s = StyleOf(n);
    Edges e = ResolveEdges(s, 0);
    int frame = e.HorizontalFrame() + e.margin.right + e.margin.left;
    Intrinsic in;
    if (s.width.IsFixed())
    {
        in.min = in.max = s.width.Resolve(0);
    }
    else
    {
        in = Content(n);
        int minW = s.minWidth.IsFixed() ? s.minWidth.Resolve(0) : 0;
        in.min = std::max(in.min, minW);
        in.max = std::max(in.max, minW);
        if (s.maxWidth.IsFixed())
        {
            in.min = std::min(in.min, s.maxWidth.Resolve(0));
            in.max = std::min(in.max, s.maxWidth.Resolve(0));
        }
    }
    in.min += frame;
    in.max += frame;
    return in;
}

// ----- intrinsic widths -----
Intrinsic IntrinsicWidths::Content(Node* n)
{
    const ComputedStyle& s = StyleOf(n);
    Intrinsic in;
    if (n->Tag() == "select")
    {
        int widest = 0;
        for (Node* o : Options(n))
            widest = std::max(widest, m_pass.TextWidth(s.font, InnerText(o)));
        in.min = in.max = widest + 20;
        return in;
    }
    if (n->Tag() == "img")
    {
        in.min = in.max = m_pass.ImageSize(n).first;
        return in;
    }
    if (s.flow == Flow::Horizontal)
    {
        for (Node* c : n->Children())
            if (c->IsElement() && !IsHiddenElement(c) && !IsOutOfFlow(c))
            {
                Intrinsic ci = Outer(c);
                in.min += ci.min;
                in.max += ci.max;
            }
        return in;
    }
    const auto& children = n->Children();
    size_t i = 0;
    while (i < children.size())
    {
        Node* c = children[i];
        if (IsHiddenElement(c) || IsOutOfFlow(c))
        {
            ++i;
            continue;
        }
        if (!IsInlineLevel(c))
        {
            Intrinsic ci = Outer(c);
            in.min = std::max(in.min, ci.min);
            in.max = std::max(in.max, ci.max);
            ++i;
            continue;
        }
        size_t j = i;
        while (j < children.size() &&
               (IsInlineLevel(children[j]) || IsHiddenElement(children[j]) || IsOutOfFlow(children[j])))
            ++j;
        Intrinsic ci = m_pass.lines.Widths(n, i, j);
        in.min = std::max(in.min, ci.min);
        in.max = std::max(in.max, ci.max);
        i = j;
    }
    return in;
}

}  // namespace html_engine
