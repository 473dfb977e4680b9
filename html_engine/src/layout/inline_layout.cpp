#include "html_engine/src/layout/inline_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"

#include <algorithm>
#include <memory>
#include <string>

namespace html_engine {

namespace {

void Unite(Node* element, const Rect& area)
{
    Rect& border = MutableBoxOf(element).border;
    if (border.w < 0)
    {
        border = area;
        return;
    }
    const int left = std::min(border.x, area.x), top = std::min(border.y, area.y);
    const int right = std::max(border.right(), area.right()), bottom = std::max(border.bottom(), area.bottom());
    border = Rect{left, top, right - left, bottom - top};
}

// The boxes of the inline elements from `owner` up to the container take in the rectangle.
void UniteInlineBoxes(const Node* owner, const Node* container, const Rect& area)
{
    for (Node* element = const_cast<Node*>(owner); element && element != container; element = element->Parent())
        Unite(element, area);
}

// The run's characters are the item's: a piece of its source when it has one.
void StartRun(TextRun& run, const InlineItem& item)
{
    if (item.source)
    {
        run.source = item.source;
        run.offset = static_cast<uint32_t>(item.offset);
        run.length = static_cast<uint32_t>(item.text.size());
    }
    else
        run.own = std::make_unique<std::wstring>(item.text);
    run.ellipsis = item.ellipsis;
}

// The item's word after the run's characters, with a space between them when `spaced`. The run stays
// a piece of its source while the two lie next to each other there with one plain space between.
void ExtendRun(TextRun& run, const InlineItem& item, bool spaced)
{
    const uint32_t gap = spaced ? 1 : 0;
    const size_t end = size_t(run.offset) + run.length;
    if (run.source && !run.ellipsis && item.source == run.source && item.offset == end + gap &&
        (!spaced || run.source->Text()[end] == L' '))
    {
        run.length += gap + static_cast<uint32_t>(item.text.size());
    }
    else
    {
        std::wstring text = run.Text();
        if (spaced)
            text += L' ';
        text += item.text;
        run.own = std::make_unique<std::wstring>(std::move(text));
        run.source = nullptr;
        run.offset = run.length = 0;
    }
    run.ellipsis = item.ellipsis;
}

// A run of the container's text for the item, in `rect` on the baseline.
TextRun& AddRun(Node* container, const InlineItem& item, const Rect& rect, int baseline)
{
    TextRun run;
    run.rect = rect;
    run.baseline = baseline;
    run.style = item.owner;
    StartRun(run, item);
    std::vector<TextRun>& runs = MutableBoxOf(container).runs;
    runs.push_back(std::move(run));
    return runs.back();
}

// How far right a line `lineWidth` wide moves in a box `width` wide to be aligned: text wider than its box
// overflows to the right, centred text to both sides.
int AlignmentShift(TextAlign align, int width, int lineWidth)
{
    if (align == TextAlign::Center)
        return (width - lineWidth) / 2;
    if (align == TextAlign::Right)
        return std::max(0, width - lineWidth);
    return 0;
}

}  // namespace

void ResetInlineBoxes(Node* element)
{
    if (IsHiddenElement(element) || IsOutOfFlow(element) || IsAtom(element))
        return;
    Box& box = MutableBoxOf(element);
    box.laidOut = true;
    box.runs.clear();
    box.border = Rect{0, 0, -1, -1};  // empty until a run lands in it
    for (Node* child : element->Children())
        if (child->IsElement())
            ResetInlineBoxes(child);
}

int InlineLayout::Layout(Node* block, const std::vector<InlineItem>& items, int x, int y, int width)
{
    const Container container{block, x, width, m_text.InLine(block)};
    const bool mayWrap = StyleOf(block).whiteSpace == WhiteSpace::Normal;
    std::vector<Placed>& line = m_line;
    line.clear();
    int top = y;
    int lineWidth = 0;
    const InlineItem* space = nullptr;  // a space after the line's last item: it takes room when an item follows
    auto endLine = [&]() {
        top = PlaceLine(container, line, top);
        line.clear();
        lineWidth = 0;
        space = nullptr;
    };
    for (const InlineItem& item : items)
    {
        if (item.kind == InlineItem::Space)
        {
            if (!line.empty())
                space = &item;
            continue;
        }
        if (item.kind == InlineItem::Break)
        {
            endLine();
            continue;
        }
        const int itemWidth = ItemWidth(item, width);
        const int spaceWidth = space ? m_text.SpaceWidth(space->owner) : 0;
        if (space && space->canWrap && mayWrap && lineWidth + spaceWidth + itemWidth > width)
            endLine();
        else
            lineWidth += spaceWidth;
        space = nullptr;
        line.push_back(Placed{&item, lineWidth, itemWidth, VerticalMetrics{}});
        lineWidth += itemWidth;
    }
    if (!line.empty())
        endLine();
    return top - y;
}

int InlineLayout::ItemWidth(const InlineItem& item, int containerWidth)
{
    if (item.kind == InlineItem::Atom)
        return MarginBoxWidth(item.atom, containerWidth);
    return m_text.Width(StyleOf(item.owner).font, item.text);
}

int InlineLayout::PlaceLine(const Container& container, std::vector<Placed>& line, int top)
{
    const ComputedStyle& style = StyleOf(container.node);
    const VerticalMetrics extent = MeasureLine(container, line);
    int lineWidth = line.empty() ? 0 : line.back().x + line.back().width;
    InlineItem cutWord{};
    // One line of text that does not fit: cut it with an ellipsis.
    if (style.ellipsis && style.whiteSpace == WhiteSpace::NoWrap && lineWidth > container.width && !line.empty())
        lineWidth = CutWithEllipsis(line, container.width, cutWord);
    const int baseline = top + extent.above;
    PlaceItems(container, line, container.x + AlignmentShift(style.textAlign, container.width, lineWidth), baseline);
    return baseline + extent.below;
}

VerticalMetrics InlineLayout::MeasureLine(const Container& container, std::vector<Placed>& line)
{
    VerticalMetrics extent = container.strut;
    for (Placed& placed : line)
    {
        const InlineItem& item = *placed.item;
        if (item.kind == InlineItem::Word)
            placed.metrics = m_text.InLine(item.owner);
        else
            placed.metrics = VerticalMetrics{MarginBoxHeight(item.atom, container.width), 0, 0, 0};
        extent.above = std::max(extent.above, placed.metrics.above);
        extent.below = std::max(extent.below, placed.metrics.below);
    }
    return extent;
}

int InlineLayout::CutWithEllipsis(std::vector<Placed>& line, int width, InlineItem& cutWord)
{
    static const std::wstring kEllipsis(1, wchar_t(0x2026));
    // The items that fit whole, each but the last with room for the ellipsis after it.
    size_t kept = 0;
    for (; kept < line.size(); ++kept)
    {
        const Placed& placed = line[kept];
        const int ellipsisWidth = m_text.Width(StyleOf(placed.item->owner).font, kEllipsis);
        if (placed.x + placed.width + (kept + 1 < line.size() ? ellipsisWidth : 0) > width)
            break;
    }
    int end = kept > 0 ? line[kept - 1].x + line[kept - 1].width : 0;
    // A word that does not fit keeps the start that leaves room for the ellipsis.
    if (kept < line.size() && line[kept].item->kind == InlineItem::Word)
    {
        Placed& placed = line[kept++];
        const FontSpec& font = StyleOf(placed.item->owner).font;
        const int room = width - placed.x - m_text.Width(font, kEllipsis);
        cutWord = *placed.item;
        cutWord.text.resize(m_text.FittingLength(font, cutWord.text, room));
        cutWord.ellipsis = true;
        placed.item = &cutWord;
        placed.width = m_text.Width(font, cutWord.text + kEllipsis);
        end = placed.x + placed.width;
    }
    for (size_t dropped = kept; dropped < line.size(); ++dropped)
        if (line[dropped].item->kind == InlineItem::Atom)
            MarkNotLaidOut(line[dropped].item->atom);
    line.resize(kept);
    return end;
}

void InlineLayout::PlaceItems(const Container& container, const std::vector<Placed>& line, int left, int baseline)
{
    TextRun* open = nullptr;  // the run that text right after it joins
    int openEnd = 0;
    for (const Placed& placed : line)
    {
        const InlineItem& item = *placed.item;
        const int x = left + placed.x;
        if (item.kind == InlineItem::Atom)
        {
            open = nullptr;
            PlaceAtom(container, item, x, baseline);
            continue;
        }
        const VerticalMetrics& metrics = placed.metrics;
        if (open && open->style == item.owner && x >= openEnd && x - openEnd <= m_text.SpaceWidth(item.owner))
        {
            ExtendRun(*open, item, x > openEnd);
            open->rect.w = x + placed.width - open->rect.x;
        }
        else
            open = &AddRun(container.node, item, Rect{x, baseline - metrics.ascent, placed.width, metrics.fontHeight},
                           baseline);
        openEnd = x + placed.width;
        UniteInlineBoxes(item.owner, container.node,
                         Rect{x, baseline - metrics.above, placed.width, metrics.LineHeight()});
    }
}

void InlineLayout::PlaceAtom(const Container& container, const InlineItem& item, int x, int baseline)
{
    Node* atom = item.atom;
    const Edges edges = ResolveEdges(StyleOf(atom), container.width);
    const Box& box = BoxOf(atom);
    const int height = box.border.h + edges.margin.Vertical();
    Translate(atom, x - box.border.x + edges.margin.left, baseline - height - box.border.y + edges.margin.top);
    UniteInlineBoxes(item.owner, container.node, box.border);
}

}  // namespace html_engine
