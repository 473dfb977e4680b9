#include "html_engine/src/layout/inline_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/layout_pass.h"

#include <algorithm>
#include <memory>
#include <string>

namespace html_engine {

namespace {

void ResetInlineBoxes(Node* n)
{
    if (IsHiddenElement(n) || IsOutOfFlow(n) || IsAtom(n))
        return;
    Box& b = MutableBoxOf(n);
    b.laidOut = true;
    b.runs.clear();
    b.border = Rect{0, 0, -1, -1};  // empty until a run lands in it
    for (Node* c : n->Children())
        if (c->IsElement())
            ResetInlineBoxes(c);
}

void Unite(Node* n, const Rect& r)
{
    Rect& b = MutableBoxOf(n).border;
    if (b.w < 0)
    {
        b = r;
        return;
    }
    int x0 = std::min(b.x, r.x), y0 = std::min(b.y, r.y);
    int x1 = std::max(b.right(), r.right()), y1 = std::max(b.bottom(), r.bottom());
    b = Rect{x0, y0, x1 - x0, y1 - y0};
}

// The run's characters are the item's: a piece of its source when it has one.
void StartRun(TextRun& run, const InlineItem& it)
{
    if (it.source)
    {
        run.source = it.source;
        run.offset = static_cast<uint32_t>(it.offset);
        run.length = static_cast<uint32_t>(it.text.size());
    }
    else
        run.own = std::make_unique<std::wstring>(it.text);
    run.ellipsis = it.ellipsis;
}

// The item's word after the run's characters, with a space between them when `spaced`. The run stays
// a piece of its source while the two lie next to each other there with one plain space between.
void ExtendRun(TextRun& run, const InlineItem& it, bool spaced)
{
    const uint32_t gap = spaced ? 1 : 0;
    const size_t end = size_t(run.offset) + run.length;
    if (run.source && !run.ellipsis && it.source == run.source && it.offset == end + gap &&
        (!spaced || run.source->Text()[end] == L' '))
    {
        run.length += gap + static_cast<uint32_t>(it.text.size());
    }
    else
    {
        std::wstring text = run.Text();
        if (spaced)
            text += L' ';
        text += it.text;
        run.own = std::make_unique<std::wstring>(std::move(text));
        run.source = nullptr;
        run.offset = run.length = 0;
    }
    run.ellipsis = it.ellipsis;
}

}  // namespace

int InlineLayout::Layout(Node* container, size_t from, size_t to, int cx, int y, int width)
{
    const ComputedStyle& cs = StyleOf(container);
    // Scratch lists kept between calls (one set per nesting level of inline-blocks).
    if (m_scratch.size() <= m_inlineDepth)
        m_scratch.emplace_back();
    InlineScratch& scratch = m_scratch[m_inlineDepth++];
    std::vector<InlineItem>& items = scratch.items;
    std::vector<Placed>& line = scratch.line;
    items.clear();
    line.clear();
    const auto& children = container->Children();
    for (size_t k = from; k < to; ++k)
    {
        Node* c = children[k];
        if (IsHiddenElement(c))
            MarkNotLaidOut(c);
        else if (IsOutOfFlow(c))
            m_pass.positioned.Defer(c, cx, y);
        else
        {
            if (c->IsElement())
                ResetInlineBoxes(c);
            FlattenInline(c, container, items);
        }
    }

    const bool mayWrap = cs.whiteSpace == WhiteSpace::Normal;
    const VerticalMetrics strut = TextMetrics(container);
    int top = y;
    int lineX = 0;
    bool pendingSpace = false;
    const InlineItem* pendingSpaceItem = nullptr;

    auto finishLine = [&]() {
        PlaceLine(container, line, cx, top, width, strut);
        top = m_lastLineBottom;
        line.clear();
        lineX = 0;
        pendingSpace = false;
    };

    for (const InlineItem& it : items)
    {
        switch (it.kind)
        {
        case InlineItem::Space:
            if (!line.empty())
            {
                pendingSpace = true;
                pendingSpaceItem = &it;
            }
            break;
        case InlineItem::Break:
            finishLine();
            break;
        case InlineItem::Word:
        case InlineItem::Atom: {
            int w;
            if (it.kind == InlineItem::Word)
                w = m_pass.TextWidth(StyleOf(it.owner).font, it.text);
            else
            {
                const ComputedStyle& as = StyleOf(it.atom);
                m_pass.blocks.Layout(it.atom, 0, 0, width, width, -1);
                Edges e = ResolveEdges(as, width);
                w = BoxOf(it.atom).border.w + e.margin.right + e.margin.left;
            }
            int spaceW = pendingSpace ? SpaceWidth(pendingSpaceItem->owner) : 0;
            bool canBreak = pendingSpace && pendingSpaceItem->canWrap && mayWrap;
            if (!line.empty() && canBreak && lineX + spaceW + w > width)
            {
                finishLine();
                spaceW = 0;
            }
            if (pendingSpace && !line.empty())
                lineX += spaceW;
            pendingSpace = false;
            line.push_back(Placed{&it, lineX, w});
            lineX += w;
            break;
        }
        }
    }
    if (!line.empty())
        finishLine();
    --m_inlineDepth;
    return top - y;
}

Intrinsic InlineLayout::Widths(Node* container, size_t from, size_t to)
{
    std::vector<InlineItem> items;
    const auto& children = container->Children();
    for (size_t k = from; k < to; ++k)
        FlattenInline(children[k], container, items);
    return Measure(items);
}

Intrinsic InlineLayout::Measure(const std::vector<InlineItem>& items)
{
    Intrinsic in;
    int line = 0;
    int unbreakable = 0;  // width since the last wrap opportunity
    bool pendingSpace = false;
    int pendingSpaceWidth = 0;
    for (const InlineItem& it : items)
    {
        switch (it.kind)
        {
        case InlineItem::Space:
            pendingSpace = line > 0;
            pendingSpaceWidth = SpaceWidth(it.owner);
            if (it.canWrap)
            {
                in.min = std::max(in.min, unbreakable);
                unbreakable = 0;
            }
            else if (line > 0)
                unbreakable += pendingSpaceWidth;
            break;
        case InlineItem::Break:
            in.max = std::max(in.max, line);
            in.min = std::max(in.min, unbreakable);
            line = unbreakable = 0;
            pendingSpace = false;
            break;
        case InlineItem::Word:
        case InlineItem::Atom: {
            int w = it.kind == InlineItem::Word ? m_pass.TextWidth(StyleOf(it.owner).font, it.text)
                                                : m_pass.widths.Outer(it.atom).max;
            if (pendingSpace)
                line += pendingSpaceWidth;
            pendingSpace = false;
            line += w;
            unbreakable += w;
            break;
        }
        }
    }
    in.max = std::max(in.max, line);
    in.min = std::max(in.min, unbreakable);
    return in;
}

const InlineLayout::FontCache& InlineLayout::FontOf(const Node* owner)
{
    const ComputedStyle& s = StyleOf(owner);
    auto it = m_fontCache.find(&s);
    if (it != m_fontCache.end())
        return it->second;
    FontMetrics m = m_pass.platform.Metrics(s.font);
    int lh = s.LineHeightPx(m.Height());
    FontCache f;
    f.metrics.above = (lh - m.Height()) / 2 + m.ascent;
    f.metrics.below = lh - f.metrics.above;
    f.metrics.ascent = m.ascent;
    f.metrics.fontHeight = m.Height();
    f.spaceWidth = m_pass.TextWidth(s.font, L" ");
    return m_fontCache.emplace(&s, f).first->second;
}

void InlineLayout::PlaceLine(Node* container, std::vector<Placed>& line, int cx, int top, int width,
                             const VerticalMetrics& strut)
{
    const ComputedStyle& cs = StyleOf(container);
    int above = strut.above, below = strut.below;
    std::vector<VerticalMetrics>& metrics = m_lineMetrics;
    metrics.resize(line.size());
    for (size_t i = 0; i < line.size(); ++i)
    {
        const InlineItem& it = *line[i].item;
        if (it.kind == InlineItem::Word)
        {
            metrics[i] = TextMetrics(it.owner);
        }
        else
        {
            Edges e = ResolveEdges(StyleOf(it.atom), width);
            int h = BoxOf(it.atom).border.h + e.margin.top + e.margin.bottom;
            metrics[i] = VerticalMetrics{h, 0, 0, 0};
        }
        above = std::max(above, metrics[i].above);
        below = std::max(below, metrics[i].below);
    }
    int lineWidth = line.empty() ? 0 : line.back().x + line.back().width;

    // One line of text that does not fit: cut it with an ellipsis.
    if (cs.ellipsis && cs.whiteSpace == WhiteSpace::NoWrap && lineWidth > width && !line.empty())
        lineWidth = CutWithEllipsis(line, width);

    int shift = 0;
    if (cs.textAlign == TextAlign::Center)
        shift = (width - lineWidth) / 2;
    else if (cs.textAlign == TextAlign::Right)
        shift = width - lineWidth;
    if (shift < 0 && cs.textAlign == TextAlign::Right)
        shift = 0;  // text wider than its box overflows to the right; centred text to both sides

    int baseline = top + above;
    TextRun* open = nullptr;
    int openEnd = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const Placed& p = line[i];
        const InlineItem& it = *p.item;
        int x = cx + shift + p.x;
        if (it.kind == InlineItem::Atom)
        {
            open = nullptr;
            Edges e = ResolveEdges(StyleOf(it.atom), width);
            int h = BoxOf(it.atom).border.h + e.margin.top + e.margin.bottom;
            Translate(it.atom, x - BoxOf(it.atom).border.x + e.margin.left,
                      baseline - h - BoxOf(it.atom).border.y + e.margin.top);
            for (Node* o = const_cast<Node*>(it.owner); o && o != container; o = o->Parent())
                Unite(o, BoxOf(it.atom).border);
            continue;
        }
        const VerticalMetrics& m = metrics[i];
        if (open && open->style == it.owner && x >= openEnd && x - openEnd <= SpaceWidth(it.owner))
        {
            ExtendRun(*open, it, x > openEnd);
            open->rect.w = x + p.width - open->rect.x;
        }
        else
        {
            TextRun run;
            run.rect = Rect{x, baseline - m.ascent, p.width, m.fontHeight};
            run.baseline = baseline;
            run.style = it.owner;
            StartRun(run, it);
            std::vector<TextRun>& runs = MutableBoxOf(container).runs;
            runs.push_back(std::move(run));
            open = &runs.back();
        }
        openEnd = x + p.width;
        for (Node* o = const_cast<Node*>(it.owner); o && o != container; o = o->Parent())
            Unite(o, Rect{x, baseline - m.above, p.width, m.above + m.below});
    }
    m_lastLineBottom = top + above + below;
}

int InlineLayout::CutWithEllipsis(std::vector<Placed>& line, int width)
{
    static const std::wstring kEllipsis(1, wchar_t(0x2026));
    std::vector<Placed> kept;
    int end = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        Placed p = line[i];
        const InlineItem& it = *p.item;
        const FontSpec& font = StyleOf(it.owner).font;
        int ellipsisW = m_pass.TextWidth(font, kEllipsis);
        if (p.x + p.width + (i + 1 < line.size() ? ellipsisW : 0) <= width)
        {
            kept.push_back(p);
            end = p.x + p.width;
            continue;
        }
        if (it.kind == InlineItem::Word)
        {
            // Longest prefix that leaves room for the ellipsis.
            size_t lo = 0, hi = it.text.size();
            while (lo < hi)
            {
                size_t mid = (lo + hi + 1) / 2;
                if (p.x + m_pass.TextWidth(font, it.text.substr(0, mid)) + ellipsisW <= width)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            InlineItem cut = it;
            cut.text = it.text.substr(0, lo);
            cut.ellipsis = true;
            m_cutItems.push_back(cut);
            p.item = &m_cutItems.back();
            p.width = m_pass.TextWidth(font, cut.text + kEllipsis);
            kept.push_back(p);
            end = p.x + p.width;
        }
        for (size_t k = i + (it.kind == InlineItem::Word ? 1 : 0); k < line.size(); ++k)
            if (line[k].item->kind == InlineItem::Atom)
                MarkNotLaidOut(line[k].item->atom);
        break;
    }
    line.swap(kept);
    return end;
}

}  // namespace html_engine
