#include "html_engine/src/layout/block_layout.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/layout/layout_pass.h"
#include "html_engine/src/layout/scroll_container.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

namespace html_engine {

namespace {

bool IsWhitespace(const std::wstring& t)
{
    for (wchar_t c : t)
        if (!std::iswspace(c))
            return false;
    return true;
}

}  // namespace

int BlockLayout::Layout(Node* n, int x, int y, int availWidth, int shrinkLimit, int cbHeight)
{
    const ComputedStyle& s = StyleOf(n);
    Box& b = MutableBoxOf(n);
    b.laidOut = true;
    b.runs.clear();
    Edges e = ResolveEdges(s, availWidth);
    b.borderTop = static_cast<int16_t>(e.border.top);
    b.borderRight = static_cast<int16_t>(e.border.right);
    b.borderBottom = static_cast<int16_t>(e.border.bottom);
    b.borderLeft = static_cast<int16_t>(e.border.left);
    b.paddingTop = static_cast<int16_t>(e.padding.top);
    b.paddingRight = static_cast<int16_t>(e.padding.right);
    b.paddingBottom = static_cast<int16_t>(e.padding.bottom);
    b.paddingLeft = static_cast<int16_t>(e.padding.left);
    const int hFrame = e.HorizontalFrame();
    const int vFrame = e.VerticalFrame();
    const bool isImage = n->Tag() == "img";
    std::pair<int, int> natural = isImage ? m_pass.ImageSize(n) : std::make_pair(0, 0);

    int contentW;
    bool widthGiven = !s.width.IsAuto() && s.width.unit != Length::Share;
    const int forced = m_forcedContentWidth;
    m_forcedContentWidth = -1;
    if (forced >= 0)
    {
        contentW = forced;
        widthGiven = true;
    }
    else if (widthGiven)
        contentW = s.width.Resolve(availWidth);
    else if (isImage)
        contentW = natural.first;
    else if (shrinkLimit >= 0 || IsCentredAtom(s))
    {
        Intrinsic in = m_pass.widths.Content(n);
        int room = (shrinkLimit >= 0 ? shrinkLimit : availWidth) - e.margin.right - e.margin.left - hFrame;
        contentW = std::min(in.max, std::max(in.min, room));
    }
    else
        contentW = availWidth - e.margin.right - e.margin.left - hFrame;
    if (!s.maxWidth.IsAuto())
        contentW = std::min(contentW, s.maxWidth.Resolve(availWidth));
    if (!s.minWidth.IsAuto())
        contentW = std::max(contentW, s.minWidth.Resolve(availWidth));
    contentW = std::max(0, contentW);

    // Auto margins share the free space of a block in vertical flow.
    if (shrinkLimit < 0 && (s.margin.right.IsAuto() || s.margin.left.IsAuto()))
    {
        int free = availWidth - contentW - hFrame - (s.margin.right.IsAuto() ? 0 : e.margin.right) -
                   (s.margin.left.IsAuto() ? 0 : e.margin.left);
        free = std::max(0, free);
        if (s.margin.right.IsAuto() && s.margin.left.IsAuto())
        {
            e.margin.left = free / 2;
            e.margin.right = free - free / 2;
        }
        else if (s.margin.left.IsAuto())
            e.margin.left = free;
        else
            e.margin.right = free;
    }

    b.border.x = x + e.margin.left;
    b.border.y = y + e.margin.top;
    b.border.w = contentW + hFrame;
    const int cx = b.border.x + e.border.left + e.padding.left;
    const int cy = b.border.y + e.border.top + e.padding.top;

    int specifiedH = -1;
    if (s.height.IsFixed())
        specifiedH = s.height.Resolve(0);
    else if (s.height.unit == Length::Percent && cbHeight >= 0)
        specifiedH = s.height.Resolve(cbHeight);
    else if (isImage && s.height.IsAuto())
        specifiedH = (widthGiven && natural.first > 0) ? natural.second * contentW / natural.first : natural.second;

    const bool positioned = s.position != Position::Static;
    if (positioned)
        m_pass.positioned.BeginContainingBlock();

    int contentH = 0;
    if (isImage)
        contentH = 0;
    else if (n->Tag() == "select")
    {
        for (Node* c : n->Children())
            if (c->IsElement())
                MarkNotLaidOut(c);
        FontMetrics m = m_pass.platform.Metrics(s.font);
        contentH = s.LineHeightPx(m.Height());
    }
    else if (s.flow == Flow::Horizontal)
        contentH = LayoutHorizontal(n, cx, cy, contentW, specifiedH);
    else
        contentH = LayoutVertical(n, cx, cy, contentW, specifiedH);

    int h = specifiedH >= 0 ? specifiedH : contentH;
    if (!s.minHeight.IsAuto())
        h = std::max(h, s.minHeight.unit == Length::Percent ? (cbHeight >= 0 ? s.minHeight.Resolve(cbHeight) : 0)
                                                            : s.minHeight.Resolve(0));
    if (!s.maxHeight.IsAuto() && (s.maxHeight.unit != Length::Percent || cbHeight >= 0))
        h = std::min(h, s.maxHeight.Resolve(cbHeight));
    h = std::max(0, h);
    b.border.h = h + vFrame;
    b.contentHeight = contentH + e.padding.top + e.padding.bottom;
    SetOverflow(n, s, b, h + e.padding.top + e.padding.bottom);

    if (positioned)
        m_pass.positioned.EndContainingBlock(b.paddingBox());
    MarkExtent(n);
    return b.border.h + e.margin.top + e.margin.bottom;
}

int BlockLayout::LayoutVertical(Node* n, int cx, int cy, int width, int specifiedH)
{
    const auto& children = n->Children();
    int y = cy;
    size_t i = 0;
    while (i < children.size())
    {
        Node* c = children[i];
        if (IsHiddenElement(c))
        {
            MarkNotLaidOut(c);
            ++i;
            continue;
        }
        if (IsOutOfFlow(c))
        {
            m_pass.positioned.Defer(c, cx, y);
            ++i;
            continue;
        }
        if (!IsInlineLevel(c))
        {
            y += Layout(c, cx, y, width, -1, specifiedH);
            ++i;
            continue;
        }
        size_t j = i;
        bool content = false;
        while (j < children.size() &&
               (IsInlineLevel(children[j]) || IsHiddenElement(children[j]) || IsOutOfFlow(children[j])))
        {
            Node* g = children[j];
            if (!(g->IsText() && IsWhitespace(g->Text())) && !IsHiddenElement(g) && !IsOutOfFlow(g))
                content = true;
            ++j;
        }
        if (content)
            y += m_pass.lines.Layout(n, i, j, cx, y, width);
        else
            for (size_t k = i; k < j; ++k)
            {
                if (IsHiddenElement(children[k]))
                    MarkNotLaidOut(children[k]);
                else if (IsOutOfFlow(children[k]))
                    m_pass.positioned.Defer(children[k], cx, y);
            }
        i = j;
    }
    return y - cy;
}

int BlockLayout::LayoutHorizontal(Node* n, int cx, int cy, int width, int specifiedH)
{
    struct Slot
    {
        Node* node;
        int outer;
        float share;
    };
    std::vector<Slot> slots;
    int used = 0;
    float shares = 0;
    for (Node* c : n->Children())
    {
        if (!c->IsElement())
            continue;
        if (IsHiddenElement(c))
        {
            MarkNotLaidOut(c);
            continue;
        }
        if (IsOutOfFlow(c))
        {
            m_pass.positioned.Defer(c, cx + used, cy);
            continue;
        }
        const ComputedStyle& s = StyleOf(c);
        Slot slot{c, 0, 0};
        if (s.width.unit == Length::Share)
        {
            slot.share = s.width.value;
            shares += slot.share;
            Edges e = ResolveEdges(s, width);
            slot.outer = e.HorizontalFrame() + e.margin.right + e.margin.left;
        }
        else if (!s.width.IsAuto())
        {
            Edges e = ResolveEdges(s, width);
            slot.outer = s.width.Resolve(width) + e.HorizontalFrame() + e.margin.right + e.margin.left;
        }
        else
        {
            slot.outer = std::min(m_pass.widths.Outer(c).max, std::max(0, width - used));
        }
        used += slot.outer;
        slots.push_back(slot);
    }
    int free = std::max(0, width - used);
    int x = cx;
    int height = 0;
    for (Slot& slot : slots)
    {
        int outer = slot.outer;
        int limit = outer;
        if (slot.share > 0)
        {
            int extra = static_cast<int>(free * slot.share / shares);
            outer += extra;
            limit = outer;
            // The share becomes the box's width.
            Edges e = ResolveEdges(StyleOf(slot.node), width);
            m_forcedContentWidth = outer - e.HorizontalFrame() - e.margin.right - e.margin.left;
            height = std::max(height, Layout(slot.node, x, cy, width, limit, specifiedH));
        }
        else
        {
            height = std::max(height, Layout(slot.node, x, cy, width, limit, specifiedH));
        }
        Edges e = ResolveEdges(StyleOf(slot.node), width);
        x += BoxOf(slot.node).border.w + e.margin.right + e.margin.left;
    }
    return height;
}

}  // namespace html_engine
