/*
 * Places block boxes: Layout resolves an element's edges, picks its content width by the WidthRule
 * its parent passes, lays out its content, then bounds its height. An img has no content, a select
 * is one line, a horizontal flow shares the width among its element children, and a vertical flow
 * stacks blocks and hands runs of inline children to m_lines. Hidden children are marked and
 * skipped; out-of-flow ones are deferred into m_outOfFlow, whose Begin/EndContainingBlock calls
 * bracket the root and each positioned element, and are laid out and moved once that box is sized.
 */
#include "html_engine/src/layout/block_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/layout/intrinsic_width.h"
#include "html_engine/src/layout/scroll_container.h"
#include "html_engine/src/layout/text_measure.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace html_engine {

namespace {

bool IsWhitespace(const std::wstring& text)
{
    for (wchar_t c : text)
        if (!std::iswspace(c))
            return false;
    return true;
}

// Whether children [from, to) have something to show as lines: white space alone makes none.
bool HasInlineContent(const ChildList& children, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k)
    {
        const Node* child = children[k];
        if (!(child->IsText() && IsWhitespace(child->Text())) && !IsHiddenElement(child) && !IsOutOfFlow(child))
            return true;
    }
    return false;
}

// The border widths and paddings a box keeps (ResolveEdges leaves them within Box::kMaxEdge).
void KeepEdges(Box& box, const Edges& edges)
{
    box.borderTop = static_cast<int16_t>(edges.border.top);
    box.borderRight = static_cast<int16_t>(edges.border.right);
    box.borderBottom = static_cast<int16_t>(edges.border.bottom);
    box.borderLeft = static_cast<int16_t>(edges.border.left);
    box.paddingTop = static_cast<int16_t>(edges.padding.top);
    box.paddingRight = static_cast<int16_t>(edges.padding.right);
    box.paddingBottom = static_cast<int16_t>(edges.padding.bottom);
    box.paddingLeft = static_cast<int16_t>(edges.padding.left);
}

// A width that shrinks to fit: the content's widest within the room there is, never below its narrowest.
int FitContent(const Intrinsic& content, int room)
{
    // Example: with a narrowest of 50 and a widest of 200, room 120 gives 120, room 30 gives 50
    // and room 300 gives 200.
    return std::min(content.max, std::max(content.min, room));
}

// A content width within the style's min-width and max-width, and not below 0.
int BoundWidth(const ComputedStyle& style, int width, int containingWidth)
{
    // max-width is applied before min-width, so min-width wins a conflict: width 300 with max 100
    // and min 150 gives 150.
    if (const std::optional<int> max = ResolveBound(style.maxWidth, containingWidth))
        width = std::min(width, *max);
    if (const std::optional<int> min = ResolveBound(style.minWidth, containingWidth))
        width = std::max(width, *min);
    return std::max(0, width);
}

// Auto side margins take the width a block leaves free in its containing block; two of them centre it.
void ShareAutoMargins(const Sides<Length>& styleMargin, int free, Sides<int>& margin)
{
    const bool leftAuto = styleMargin.left.IsAuto(), rightAuto = styleMargin.right.IsAuto();
    if (leftAuto && rightAuto)
    {
        // The odd pixel goes to the right: free 101 gives 50 left and 51 right.
        margin.left = free / 2;
        margin.right = free - free / 2;
    }
    else if (leftAuto)
        margin.left = free;
    else if (rightAuto)
        margin.right = free;
}

// The content height a style gives: a length, or a percentage of a known containing block height; an image
// without one takes its natural height, scaled when its width is given. None while the height depends on
// the content, and for a negative height.
std::optional<int> GivenHeight(const ComputedStyle& style, std::optional<int> containingHeight,
                               const std::optional<PixelSize>& image, int width, bool widthGiven)
{
    std::optional<int> height = ResolveSize(style.height, containingHeight);
    if (!height && image && style.height.IsAuto())
        height = widthGiven && image->width > 0 ? image->height * width / image->width : image->height;
    if (height && *height < 0)
        return std::nullopt;
    return height;
}

// A content height within the style's min-height and max-height, and not below 0.
int BoundHeight(const ComputedStyle& style, int height, std::optional<int> containingHeight)
{
    if (const std::optional<int> min = ResolveBound(style.minHeight, containingHeight))
        height = std::max(height, *min);
    if (const std::optional<int> max = ResolveBound(style.maxHeight, containingHeight))
        height = std::min(height, *max);
    return std::max(0, height);
}

}  // namespace

BlockLayout::BlockLayout(TextMeasure& text, IntrinsicWidths& widths, const PageResources& resources)
    : m_text(text), m_widths(widths), m_resources(resources), m_lines(text)
{
}

int BlockLayout::LayoutRoot(Node* root, int viewportWidth, int viewportHeight)
{
    // A viewport height of 0 or less leaves the root's containing height unknown.
    const std::optional<int> height = viewportHeight > 0 ? std::optional<int>(viewportHeight) : std::nullopt;
    m_outOfFlow.BeginContainingBlock();
    const int rootHeight = Layout(root, 0, 0, ContainingBlock{viewportWidth, height}, WidthRule::Fill());
    // Out-of-flow elements that no positioned ancestor takes are placed against the viewport, made
    // at least as tall as the root.
    LayoutOutOfFlow(m_outOfFlow.EndContainingBlock(), Rect{0, 0, viewportWidth, std::max(viewportHeight, rootHeight)});
    return rootHeight;
}

int BlockLayout::Layout(Node* block, int x, int y, const ContainingBlock& containingBlock, WidthRule rule)
{
    const ComputedStyle& style = StyleOf(block);
    Box& box = MutableBoxOf(block);
    box.laidOut = true;
    box.runs.clear();
    Edges edges = ResolveEdges(style, containingBlock.width);
    KeepEdges(box, edges);
    const std::optional<PixelSize> image =
        block->Tag() == "img" ? std::optional<PixelSize>(ImgSize(m_resources, block)) : std::nullopt;
    const ContentWidth width = FindContentWidth(block, edges, containingBlock.width, rule, image);
    // Auto margins are shared only under Fill; the free width is clamped at 0, so a block wider
    // than its containing block gets no negative auto margin.
    if (rule.kind == WidthRule::Kind::Fill)
        ShareAutoMargins(style.margin, std::max(0, containingBlock.width - width.pixels - edges.HorizontalOutside()),
                         edges.margin);
    box.border.x = x + edges.margin.left;
    box.border.y = y + edges.margin.top;
    box.border.w = width.pixels + edges.HorizontalFrame();
    const ContainingBlock contentBox{width.pixels,
                                     GivenHeight(style, containingBlock.height, image, width.pixels, width.given)};

    const bool positioned = style.position != Position::Static;
    // Out-of-flow descendants deferred while its content is laid out are placed against this
    // block's padding box below, once its height is known.
    if (positioned)
        m_outOfFlow.BeginContainingBlock();
    const int contentHeight = LayoutContent(block, box.border.x + edges.border.left + edges.padding.left,
                                            box.border.y + edges.border.top + edges.padding.top, contentBox);
    // A given height overrides the content height, which may then overflow it; contentHeight still
    // records the content's own height plus padding.
    const int height = BoundHeight(style, contentBox.height.value_or(contentHeight), containingBlock.height);
    box.border.h = height + edges.VerticalFrame();
    box.contentHeight = contentHeight + edges.padding.Vertical();
    SetOverflow(block, style, box, height + edges.padding.Vertical());
    if (positioned)
        LayoutOutOfFlow(m_outOfFlow.EndContainingBlock(), box.paddingBox());
    MarkExtent(block);
    return box.border.h + edges.margin.Vertical();
}

BlockLayout::ContentWidth BlockLayout::FindContentWidth(Node* block, const Edges& edges, int containingWidth,
                                                        WidthRule rule, const std::optional<PixelSize>& image)
{
    const ComputedStyle& style = StyleOf(block);
    const int outside = edges.HorizontalOutside();
    // Under Exactly, rule.width already includes the edges and margins, which are taken off:
    // Exactly(200) with 40 outside gives 160.
    const std::optional<int> given = rule.kind == WidthRule::Kind::Exactly ? std::optional<int>(rule.width - outside)
                                                                           : ResolveSize(style.width, containingWidth);
    int width;
    // The first that applies wins: exact width, style width, natural image width, shrink-to-fit in
    // the rule's width, shrink-to-fit in the containing block for a centred atom, else the full
    // width. Example: containing width 800 with 40 outside gives 760.
    if (given)
        width = *given;
    else if (image)
        width = image->width;
    else if (rule.kind == WidthRule::Kind::ShrinkToFit)
        width = FitContent(m_widths.Content(block), rule.width - outside);
    else if (IsCentredAtom(style))
        width = FitContent(m_widths.Content(block), containingWidth - outside);
    else
        width = containingWidth - outside;
    return ContentWidth{BoundWidth(style, width, containingWidth), given.has_value()};
}

int BlockLayout::LayoutContent(Node* block, int x, int y, const ContainingBlock& contentBox)
{
    if (block->Tag() == "img")
        return 0;
    if (block->Tag() == "select")
    {
        // One line: the window half shows the caption on it and the options in its drop-down list.
        for (Node* c : block->Children())
            if (c->IsElement())
                MarkNotLaidOut(c);
        return m_text.InLine(block).LineHeight();
    }
    if (StyleOf(block).flow == Flow::Horizontal)
        return LayoutHorizontal(block, x, y, contentBox);
    return LayoutVertical(block, x, y, contentBox);
}

int BlockLayout::LayoutVertical(Node* block, int x, int y, const ContainingBlock& contentBox)
{
    const auto& children = block->Children();
    int bottom = y;
    for (size_t i = 0; i < children.size();)
    {
        Node* child = children[i];
        if (SetAside(child, x, bottom))
        {
            ++i;
            continue;
        }
        if (!IsInlineLevel(child))
        {
            bottom += Layout(child, x, bottom, contentBox, WidthRule::Fill());
            ++i;
            continue;
        }
        const size_t end = EndOfInlineRun(children, i);
        // A run of only white space, hidden and out-of-flow children adds no height, but each
        // member is still set aside, so hidden ones are marked and out-of-flow ones deferred at
        // the current bottom.
        if (HasInlineContent(children, i, end))
            bottom += LayoutInlineRun(block, i, end, x, bottom, contentBox.width);
        else
            for (size_t k = i; k < end; ++k)
                SetAside(children[k], x, bottom);
        i = end;
    }
    return bottom - y;
}

int BlockLayout::LayoutHorizontal(Node* block, int x, int y, const ContainingBlock& contentBox)
{
    const std::vector<FlowSlot> slots = HorizontalSlots(block, x, y, contentBox.width);
    int used = 0;
    float shares = 0;
    for (const FlowSlot& slot : slots)
    {
        used += slot.width;
        shares += slot.share;
    }
    // Example: width 600 with slots of share 1 and share 2 (20 of edges each) and a fixed one of
    // 100: used 140, free 460, so the shared slots get Exactly(20 + 153) and Exactly(20 + 306);
    // truncation can leave a pixel unused.
    const int free = std::max(0, contentBox.width - used);
    int left = x;
    int height = 0;
    for (const FlowSlot& slot : slots)
    {
        const WidthRule rule = slot.share > 0
                                   ? WidthRule::Exactly(slot.width + static_cast<int>(free * slot.share / shares))
                                   : WidthRule::ShrinkToFit(slot.width);
        // The row is as tall as its tallest margin box; each slot starts after the margin box
        // width of the one before.
        height = std::max(height, Layout(slot.node, left, y, contentBox, rule));
        left += MarginBoxWidth(slot.node, contentBox.width);
    }
    return height;
}

std::vector<BlockLayout::FlowSlot> BlockLayout::HorizontalSlots(Node* block, int x, int y, int width)
{
    std::vector<FlowSlot> slots;
    int used = 0;
    for (Node* child : block->Children())
    {
        if (!child->IsElement() || SetAside(child, x + used, y))
            continue;
        const ComputedStyle& style = StyleOf(child);
        FlowSlot slot{child, 0, 0};
        if (style.width.unit == Length::Share)
        {
            slot.width = ResolveEdges(style, width).HorizontalOutside();
            slot.share = style.width.value;
        }
        else if (const std::optional<int> given = ResolveSize(style.width, width))
            slot.width = *given + ResolveEdges(style, width).HorizontalOutside();
        else
            slot.width = std::min(m_widths.Outer(child).max, std::max(0, width - used));
        used += slot.width;
        slots.push_back(slot);
    }
    return slots;
}

int BlockLayout::LayoutInlineRun(Node* container, size_t from, size_t to, int x, int y, int width)
{
    // Laying out an atom below can come back here for the atom's own inline runs while `items` is
    // still being walked, so each run leases its own list.
    const NestedLists<InlineItem>::Lease lease = m_inlineItems.Take();
    std::vector<InlineItem>& items = *lease;
    const auto& children = container->Children();
    for (size_t k = from; k < to; ++k)
    {
        Node* child = children[k];
        if (SetAside(child, x, y))
            continue;
        if (child->IsElement())
            ResetInlineBoxes(child);
        FlattenInline(child, container, items);
    }
    // Atoms are laid out as blocks shrunk to fit the lines, then moved onto them.
    for (const InlineItem& item : items)
        if (item.kind == InlineItem::Atom)
            Layout(item.atom, 0, 0, ContainingBlock{width, std::nullopt}, WidthRule::ShrinkToFit(width));
    return m_lines.Layout(container, items, x, y, width);
}

// True when the child takes no place in the flow: a hidden one is marked not laid out, and an
// out-of-flow one is deferred with the position the flow has reached.
bool BlockLayout::SetAside(Node* child, int x, int y)
{
    if (IsHiddenElement(child))
    {
        MarkNotLaidOut(child);
        return true;
    }
    if (IsOutOfFlow(child))
    {
        m_outOfFlow.Defer(child, x, y);
        return true;
    }
    return false;
}

void BlockLayout::LayoutOutOfFlow(const std::vector<Node*>& elements, const Rect& containingBlock)
{
    for (Node* element : elements)
    {
        const ComputedStyle& style = StyleOf(element);
        // Read before Layout below writes a new border rect, as it goes to PlaceOutOfFlow as the
        // element's static position.
        const Rect staticPosition = BoxOf(element).border;
        const OutOfFlowSpace space = SpaceOutOfFlow(style, containingBlock);
        // Laid out at the origin first, so PlaceOutOfFlow can use the height and margin box width
        // just found; Translate then moves it.
        const int height = Layout(element, 0, 0, space.containingBlock, space.width);
        const int width = MarginBoxWidth(element, containingBlock.w);
        const Rect placed =
            PlaceOutOfFlow(style, containingBlock, Rect{staticPosition.x, staticPosition.y, width, height});
        Translate(element, placed.x, placed.y);
    }
}

}  // namespace html_engine
