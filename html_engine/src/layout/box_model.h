// What kind of box a node makes in its parent's flow and the sizes of a box's edges, as every part of
// layout reads them, and the changes to laid out subtrees and the sizes of laid out boxes that the parts
// share.
#pragma once

#include "html_engine/src/base/sides.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/dom/child_list.h"
#include "html_engine/src/dom/node.h"

#include <cstddef>

namespace html_engine {

// The node's style; the initial one for a node not styled (a text node).
inline const ComputedStyle& StyleOf(const Node* n)
{
    static const ComputedStyle kDefault;
    const ComputedStyle* s = n->Style();
    return s ? *s : kDefault;
}

// Not rendered: display none or visibility collapse.
inline bool IsHiddenElement(const Node* n)
{
    return n->IsElement() && StyleOf(n).IsHidden();
}

// Absolutely or fixed positioned: out of its parent's flow.
inline bool IsOutOfFlow(const Node* n)
{
    return n->IsElement() && StyleOf(n).IsOutOfFlow();
}

// An inline-block with an auto side margin takes a line of its own and is centred by its margins.
inline bool IsCentredAtom(const ComputedStyle& s)
{
    return s.display == Display::InlineBlock && (s.margin.right.IsAuto() || s.margin.left.IsAuto());
}

// Placed on lines: text, inline elements, and inline-blocks that are not centred.
inline bool IsInlineLevel(const Node* n)
{
    if (n->IsText())
        return true;
    const ComputedStyle& s = StyleOf(n);
    return s.IsInlineLevel() && !IsCentredAtom(s);
}

// An inline-block: laid out as a block, placed on a line as one piece.
inline bool IsAtom(const Node* n)
{
    return n->IsElement() && StyleOf(n).display == Display::InlineBlock;
}

// The end of the run of inline content that starts at child `from`: the first child after it that is
// laid out as a block. Children not rendered and out of flow are part of the run.
size_t EndOfInlineRun(const ChildList& children, size_t from);

// Margins, border widths and paddings in pixels.
struct Edges
{
    Sides<int> margin;
    Sides<int> border;
    Sides<int> padding;
    // The border and padding from the left side to the right one, and from the top to the bottom.
    int HorizontalFrame() const { return border.Horizontal() + padding.Horizontal(); }
    int VerticalFrame() const { return border.Vertical() + padding.Vertical(); }
    // All there is beside the content from the left margin to the right one.
    int HorizontalOutside() const { return HorizontalFrame() + margin.Horizontal(); }
};

// The edges of a style against a reference width (for percentages); border widths and paddings within
// what a box keeps (Box::kMaxEdge).
Edges ResolveEdges(const ComputedStyle& style, int reference);

// The narrowest and the widest a box or its content can be laid out without overflow.
struct Intrinsic
{
    int min = 0;
    int max = 0;
};

// The subtree is not rendered: its boxes are marked not laid out and lose their text runs.
void MarkNotLaidOut(Node* element);

// Moves a laid out subtree: its boxes and their text runs.
void Translate(Node* element, int dx, int dy);

// The width and the height of a laid out box's margin box, its margins resolved against a reference width.
int MarginBoxWidth(const Node* element, int reference);
int MarginBoxHeight(const Node* element, int reference);

}  // namespace html_engine
