/*
 * Works out the narrowest and widest width of a box by recursion. Outer wraps Content with the
 * element's fixed width or its pixel bounds, then adds its horizontal margins, borders and
 * padding. Content combines children either side by side (horizontal flow) or one below the other,
 * and hands each run of consecutive inline-level children to InlineContent, which flattens them
 * into items that Lines measures. Atoms inside inline content recurse back into Outer. Edges are
 * resolved against a width of 0.
 */
#include "html_engine/src/layout/intrinsic_width.h"

#include "html_engine/src/dom/controls.h"
#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/layout/text_measure.h"

#include <algorithm>

namespace html_engine {

namespace {

// The range of boxes side by side.
void AddSideBySide(Intrinsic& range, const Intrinsic& box)
{
    // Side by side, both bounds add up: {30, 100} beside {50, 80} gives {80, 180}.
    range.min += box.min;
    range.max += box.max;
}

// The range of boxes one below the other.
void AddBelow(Intrinsic& range, const Intrinsic& box)
{
    // One below the other, the widest box sets each bound: {30, 100} over {50, 80} gives {50,
    // 100}.
    range.min = std::max(range.min, box.min);
    range.max = std::max(range.max, box.max);
}

}  // namespace

Intrinsic IntrinsicWidths::Outer(Node* element)
{
    const ComputedStyle& style = StyleOf(element);
    const Edges edges = ResolveEdges(style, 0);
    const int outside = edges.HorizontalOutside();
    Intrinsic range;
    if (style.width.IsFixed())
    {
        // A fixed width leaves no range: min and max are both that width, whatever the content
        // holds.
        range.min = range.max = style.width.Resolve(0);
    }
    else
    {
        // Without a containing block, only bounds in pixels count.
        range = Content(element);
        const int minWidth = style.minWidth.IsFixed() ? style.minWidth.Resolve(0) : 0;
        range.min = std::max(range.min, minWidth);
        range.max = std::max(range.max, minWidth);
        // The maximum is applied after the minimum, so when they conflict the maximum wins:
        // min-width 200 and max-width 100 give {100, 100}.
        if (style.maxWidth.IsFixed())
        {
            range.min = std::min(range.min, style.maxWidth.Resolve(0));
            range.max = std::min(range.max, style.maxWidth.Resolve(0));
        }
    }
    // Margins, borders and padding are added after the bounds, so the bounds limit only the
    // content width.
    range.min += outside;
    range.max += outside;
    return range;
}

Intrinsic IntrinsicWidths::Content(Node* element)
{
    const ComputedStyle& style = StyleOf(element);
    Intrinsic range;
    if (element->Tag() == "select")
    {
        int widest = 0;
        for (Node* option : Options(element))
            widest = std::max(widest, m_text.Width(style.font, InnerText(option)));
        // Both bounds are the widest option text plus a fixed 20 pixels.
        range.min = range.max = widest + 20;
        return range;
    }
    if (element->Tag() == "img")
    {
        // An image that is missing gives width 0.
        range.min = range.max = ImgSize(m_resources, element).width;
        return range;
    }
    if (style.flow == Flow::Horizontal)
    {
        // Text nodes, hidden children and out-of-flow children add nothing to a horizontal row.
        for (Node* child : element->Children())
            if (child->IsElement() && !IsHiddenElement(child) && !IsOutOfFlow(child))
                AddSideBySide(range, Outer(child));
        return range;
    }
    const auto& children = element->Children();
    // The index is advanced inside the body because a run of inline children moves it past the
    // whole run at once.
    for (size_t i = 0; i < children.size();)
    {
        Node* child = children[i];
        if (IsHiddenElement(child) || IsOutOfFlow(child))
        {
            ++i;
            continue;
        }
        if (!IsInlineLevel(child))
        {
            AddBelow(range, Outer(child));
            ++i;
            continue;
        }
        const size_t end = EndOfInlineRun(children, i);
        AddBelow(range, InlineContent(element, i, end));
        i = end;
    }
    return range;
}

Intrinsic IntrinsicWidths::InlineContent(Node* container, size_t from, size_t to)
{
    std::vector<InlineItem> items;
    const auto& children = container->Children();
    for (size_t k = from; k < to; ++k)
        FlattenInline(children[k], container, items);
    return Lines(items);
}

Intrinsic IntrinsicWidths::Lines(const std::vector<InlineItem>& items)
{
    Intrinsic range;
    int line = 0;         // the width of the line so far, none of it wrapped
    int unbreakable = 0;  // the width since the last place where the line may wrap
    bool pendingSpace = false;
    int pendingSpaceWidth = 0;
    for (const InlineItem& item : items)
    {
        switch (item.kind)
        {
        case InlineItem::Space:
            // A space counts toward the line only after something is on it and only once a word or
            // atom follows, so leading and trailing spaces add nothing to max; in a run of spaces,
            // only the last one's width is kept.
            pendingSpace = line > 0;
            pendingSpaceWidth = m_text.SpaceWidth(item.owner);
            // A space where the line may wrap closes the unbreakable piece, whose width may become
            // the new min; a space that may not wrap is added to the piece at once.
            if (item.canWrap)
            {
                range.min = std::max(range.min, unbreakable);
                unbreakable = 0;
            }
            else if (line > 0)
                unbreakable += pendingSpaceWidth;
            break;
        case InlineItem::Break:
            range.max = std::max(range.max, line);
            range.min = std::max(range.min, unbreakable);
            line = unbreakable = 0;
            pendingSpace = false;
            break;
        case InlineItem::Word:
        case InlineItem::Atom: {
            // An atom counts at its widest for both measures, so min is never less than an atom's
            // max.
            const int width = item.kind == InlineItem::Word ? m_text.Width(StyleOf(item.owner).font, item.text)
                                                            : Outer(item.atom).max;
            if (pendingSpace)
                line += pendingSpaceWidth;
            pendingSpace = false;
            line += width;
            unbreakable += width;
            break;
        }
        }
    }
    range.max = std::max(range.max, line);
    range.min = std::max(range.min, unbreakable);
    return range;
}

}  // namespace html_engine
