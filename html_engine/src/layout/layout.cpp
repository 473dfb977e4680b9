#include "html_engine/src/layout/layout.h"

#include "html_engine/src/css/style.h"
#include "html_engine/src/dom/controls.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/platform/platform.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace html_engine {

namespace {

const ComputedStyle& StyleOf(const Node* n)
{
    static const ComputedStyle kDefault;
    const ComputedStyle* s = n->Style();
    return s ? *s : kDefault;
}

bool IsHiddenElement(const Node* n) { return n->IsElement() && StyleOf(n).IsHidden(); }

bool IsOutOfFlow(const Node* n) { return n->IsElement() && StyleOf(n).IsOutOfFlow(); }

// An inline-block with an auto side margin takes a line of its own and is centred by its margins.
bool IsCentredAtom(const ComputedStyle& s)
{
    return s.display == Display::InlineBlock && (s.margin[1].IsAuto() || s.margin[3].IsAuto());
}

bool IsInlineLevel(const Node* n)
{
    if (n->IsText())
        return true;
    const ComputedStyle& s = StyleOf(n);
    return s.IsInlineLevel() && !IsCentredAtom(s);
}

bool IsAtom(const Node* n) { return n->IsElement() && StyleOf(n).display == Display::InlineBlock; }

bool IsWhitespace(const std::wstring& t)
{
    for (wchar_t c : t)
        if (!std::iswspace(c))
            return false;
    return true;
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }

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

struct Edges
{
    int margin[4] = {0, 0, 0, 0};
    int border[4] = {0, 0, 0, 0};
    int padding[4] = {0, 0, 0, 0};
    int Horizontal() const { return border[1] + border[3] + padding[1] + padding[3]; }
    int Vertical() const { return border[0] + border[2] + padding[0] + padding[2]; }
};

// Border widths and paddings as a box keeps them.
int EdgeWithinBox(int width)
{
    return std::max(-Box::kMaxEdge, std::min(width, Box::kMaxEdge));
}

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

struct Intrinsic
{
    int min = 0;
    int max = 0;
};

// One piece of inline content.
struct Item
{
    enum Kind { Word, Space, Break, Atom } kind;
    std::wstring text;
    const Node* owner;   // the element whose style the text takes (inline element or the block)
    Node* atom = nullptr;
    bool canWrap = true; // for spaces: a line may break here
    const Node* source = nullptr;   // words: the text node that holds `text` from `offset` on, if any
    size_t offset = 0;
    bool ellipsis = false;          // a word cut short: "…" follows the text
};

class Layouter
{
public:
    Layouter(const LayoutContext& ctx, int viewportWidth, int viewportHeight)
        : platform_(*ctx.platform), resources_(*ctx.resources), viewportWidth_(viewportWidth), viewportHeight_(viewportHeight)
    {
    }

    int Run(Node* root)
    {
        std::vector<Node*> rootAbsolutes;
        absolutes_.push_back(&rootAbsolutes);
        int height = LayoutBlock(root, 0, 0, viewportWidth_, -1, viewportHeight_ > 0 ? viewportHeight_ : -1);
        absolutes_.pop_back();
        Rect cb{0, 0, viewportWidth_, std::max(viewportHeight_, height)};
        for (Node* a : rootAbsolutes)
            LayoutAbsolute(a, cb);
        return height;
    }

    Intrinsic OuterIntrinsic(Node* n)
    {
        const ComputedStyle& s = StyleOf(n);
        Edges e = ResolveEdges(s, 0);
        int frame = e.Horizontal() + e.margin[1] + e.margin[3];
        Intrinsic in;
        if (s.width.IsFixed())
        {
            in.min = in.max = s.width.Resolve(0);
        }
        else
        {
            in = ContentIntrinsic(n);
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

private:
    // ----- metrics -----
    int TextWidth(const FontSpec& f, const std::wstring& t)
    {
        return t.empty() ? 0 : platform_.TextWidth(f, t.data(), t.size());
    }

    // ----- intrinsic widths -----
    Intrinsic ContentIntrinsic(Node* n)
    {
        const ComputedStyle& s = StyleOf(n);
        Intrinsic in;
        if (n->Tag() == "select")
        {
            int widest = 0;
            for (Node* o : Options(n))
                widest = std::max(widest, TextWidth(s.font, InnerText(o)));
            in.min = in.max = widest + 20;
            return in;
        }
        if (n->Tag() == "img")
        {
            in.min = in.max = ImageSize(n).first;
            return in;
        }
        if (s.flow == Flow::Horizontal)
        {
            for (Node* c : n->Children())
                if (c->IsElement() && !IsHiddenElement(c) && !IsOutOfFlow(c))
                {
                    Intrinsic ci = OuterIntrinsic(c);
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
                Intrinsic ci = OuterIntrinsic(c);
                in.min = std::max(in.min, ci.min);
                in.max = std::max(in.max, ci.max);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < children.size() && (IsInlineLevel(children[j]) || IsHiddenElement(children[j]) || IsOutOfFlow(children[j])))
                ++j;
            std::vector<Item> items;
            for (size_t k = i; k < j; ++k)
                Flatten(children[k], n, items);
            Intrinsic ci = InlineIntrinsic(items);
            in.min = std::max(in.min, ci.min);
            in.max = std::max(in.max, ci.max);
            i = j;
        }
        return in;
    }

    Intrinsic InlineIntrinsic(const std::vector<Item>& items)
    {
        Intrinsic in;
        int line = 0;
        int unbreakable = 0;   // width since the last wrap opportunity
        bool pendingSpace = false;
        int pendingSpaceWidth = 0;
        for (const Item& it : items)
        {
            switch (it.kind)
            {
            case Item::Space:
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
            case Item::Break:
                in.max = std::max(in.max, line);
                in.min = std::max(in.min, unbreakable);
                line = unbreakable = 0;
                pendingSpace = false;
                break;
            case Item::Word:
            case Item::Atom:
            {
                int w = it.kind == Item::Word ? TextWidth(StyleOf(it.owner).font, it.text) : OuterIntrinsic(it.atom).max;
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

    std::pair<int, int> ImageSize(Node* img)
    {
        const Image* image = ImgImage(resources_, img);
        return image ? std::make_pair(image->Width(), image->Height()) : std::make_pair(0, 0);
    }

    // ----- blocks -----

    // Lays out n with its margin box's top-left at (x, y). availWidth is the containing block's width
    // (percentages, filling); shrinkLimit >= 0 makes the width shrink to fit within that limit.
    // Returns the margin box's height.
    int LayoutBlock(Node* n, int x, int y, int availWidth, int shrinkLimit, int cbHeight)
    {
        const ComputedStyle& s = StyleOf(n);
        Box& b = MutableBoxOf(n);
        b.laidOut = true;
        b.runs.clear();
        Edges e = ResolveEdges(s, availWidth);
        b.borderTop = static_cast<int16_t>(e.border[0]);
        b.borderRight = static_cast<int16_t>(e.border[1]);
        b.borderBottom = static_cast<int16_t>(e.border[2]);
        b.borderLeft = static_cast<int16_t>(e.border[3]);
        b.paddingTop = static_cast<int16_t>(e.padding[0]);
        b.paddingRight = static_cast<int16_t>(e.padding[1]);
        b.paddingBottom = static_cast<int16_t>(e.padding[2]);
        b.paddingLeft = static_cast<int16_t>(e.padding[3]);
        const int hFrame = e.Horizontal();
        const int vFrame = e.Vertical();
        const bool isImage = n->Tag() == "img";
        std::pair<int, int> natural = isImage ? ImageSize(n) : std::make_pair(0, 0);

        int contentW;
        bool widthGiven = !s.width.IsAuto() && s.width.unit != Length::Share;
        const int forced = forcedContentWidth_;
        forcedContentWidth_ = -1;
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
            Intrinsic in = ContentIntrinsic(n);
            int room = (shrinkLimit >= 0 ? shrinkLimit : availWidth) - e.margin[1] - e.margin[3] - hFrame;
            contentW = std::min(in.max, std::max(in.min, room));
        }
        else
            contentW = availWidth - e.margin[1] - e.margin[3] - hFrame;
        if (!s.maxWidth.IsAuto())
            contentW = std::min(contentW, s.maxWidth.Resolve(availWidth));
        if (!s.minWidth.IsAuto())
            contentW = std::max(contentW, s.minWidth.Resolve(availWidth));
        contentW = std::max(0, contentW);

        // Auto margins share the free space of a block in vertical flow.
        if (shrinkLimit < 0 && (s.margin[1].IsAuto() || s.margin[3].IsAuto()))
        {
            int free = availWidth - contentW - hFrame - (s.margin[1].IsAuto() ? 0 : e.margin[1]) -
                       (s.margin[3].IsAuto() ? 0 : e.margin[3]);
            free = std::max(0, free);
            if (s.margin[1].IsAuto() && s.margin[3].IsAuto())
            {
                e.margin[3] = free / 2;
                e.margin[1] = free - free / 2;
            }
            else if (s.margin[3].IsAuto())
                e.margin[3] = free;
            else
                e.margin[1] = free;
        }

        b.border.x = x + e.margin[3];
        b.border.y = y + e.margin[0];
        b.border.w = contentW + hFrame;
        const int cx = b.border.x + e.border[3] + e.padding[3];
        const int cy = b.border.y + e.border[0] + e.padding[0];

        int specifiedH = -1;
        if (s.height.IsFixed())
            specifiedH = s.height.Resolve(0);
        else if (s.height.unit == Length::Percent && cbHeight >= 0)
            specifiedH = s.height.Resolve(cbHeight);
        else if (isImage && s.height.IsAuto())
            specifiedH = (widthGiven && natural.first > 0) ? natural.second * contentW / natural.first : natural.second;

        const bool positioned = s.position != Position::Static;
        std::vector<Node*> ownAbsolutes;
        if (positioned)
            absolutes_.push_back(&ownAbsolutes);

        int contentH = 0;
        if (isImage)
            contentH = 0;
        else if (n->Tag() == "select")
        {
            for (Node* c : n->Children())
                if (c->IsElement())
                    MarkNotLaidOut(c);
            FontMetrics m = platform_.Metrics(s.font);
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
        b.contentHeight = contentH + e.padding[0] + e.padding[2];
        // Buttons keep their caption inside their border, as controls do.
        b.clips = s.overflowX != Overflow::Visible || s.overflowY != Overflow::Visible ||
                  (s.ellipsis && s.whiteSpace == WhiteSpace::NoWrap) || n->Tag() == "button";
        b.scrolls = s.overflowY == Overflow::Auto || s.overflowY == Overflow::Scroll;
        if (b.scrolls)
            b.scrollY = std::max(0, std::min(b.scrollY, b.contentHeight - (h + e.padding[0] + e.padding[2])));
        else
            b.scrollY = 0;

        if (positioned)
        {
            absolutes_.pop_back();
            Rect cb = b.paddingBox();
            for (Node* a : ownAbsolutes)
                LayoutAbsolute(a, cb);
        }
        MarkExtent(n);
        return b.border.h + e.margin[0] + e.margin[2];
    }

    // Box::contained and Box::stacked of a block laid out. Moving a box later (Translate) keeps both.
    static void MarkExtent(Node* n)
    {
        Box& b = MutableBoxOf(n);
        bool contained = true;
        for (const TextRun& run : b.runs)
            contained = contained && Within(run.rect, b.border);
        bool stacked = true;
        int lastBottom = INT_MIN;
        for (Node* c : n->Children())
        {
            if (!c->IsElement() || !BoxOf(c).laidOut)
                continue;
            const bool staysInside = StaysInside(c);
            contained = contained && staysInside && Within(BoxOf(c).border, b.border);
            stacked = stacked && staysInside && BoxOf(c).border.y >= lastBottom;
            lastBottom = std::max(lastBottom, BoxOf(c).border.bottom());
        }
        b.contained = b.clips || contained;
        b.stacked = stacked;
    }

    // Whether nothing of a laid out child's subtree is painted or hit outside the child's border box.
    // Inline elements are not laid out as blocks: their flag is worked out here from their children.
    static bool StaysInside(Node* c)
    {
        Box& b = MutableBoxOf(c);
        if (IsOutOfFlow(c))
            return false;
        if (IsInlineLevel(c) && !IsAtom(c))
        {
            bool contained = true;
            for (Node* g : c->Children())
                if (g->IsElement() && BoxOf(g).laidOut)
                    contained = contained && StaysInside(g) && Within(BoxOf(g).border, b.border);
            b.contained = b.clips || contained;
        }
        return b.clips || b.contained;
    }

    // A box without area paints nothing of its own.
    static bool Within(const Rect& r, const Rect& bounds)
    {
        return r.w <= 0 || r.h <= 0 ||
               (r.x >= bounds.x && r.y >= bounds.y && r.right() <= bounds.right() && r.bottom() <= bounds.bottom());
    }

    void LayoutAbsolute(Node* a, const Rect& cb)
    {
        const ComputedStyle& s = StyleOf(a);
        int staticX = BoxOf(a).border.x, staticY = BoxOf(a).border.y;
        bool stretch = s.width.IsAuto() && !s.left.IsAuto() && !s.right.IsAuto();
        int limit = stretch ? -1 : cb.w;
        int availWidth = cb.w;
        if (stretch)
            availWidth = cb.w - s.left.Resolve(cb.w) - s.right.Resolve(cb.w);
        int height = LayoutBlock(a, 0, 0, availWidth, limit, cb.h);
        Edges e = ResolveEdges(s, cb.w);
        int width = BoxOf(a).border.w + e.margin[1] + e.margin[3];
        int x = staticX, y = staticY;
        if (!s.left.IsAuto())
            x = cb.x + s.left.Resolve(cb.w);
        else if (!s.right.IsAuto())
            x = cb.right() - s.right.Resolve(cb.w) - width;
        if (!s.top.IsAuto())
            y = cb.y + s.top.Resolve(cb.h);
        else if (!s.bottom.IsAuto())
            y = cb.bottom() - s.bottom.Resolve(cb.h) - height;
        Translate(a, x, y);
    }

    void DeferAbsolute(Node* a, int x, int y)
    {
        // The static position, used when no offset is given.
        Box& b = MutableBoxOf(a);
        b.border.x = x;
        b.border.y = y;
        b.laidOut = true;
        absolutes_.back()->push_back(a);
    }

    int LayoutVertical(Node* n, int cx, int cy, int width, int specifiedH)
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
                DeferAbsolute(c, cx, y);
                ++i;
                continue;
            }
            if (!IsInlineLevel(c))
            {
                y += LayoutBlock(c, cx, y, width, -1, specifiedH);
                ++i;
                continue;
            }
            size_t j = i;
            bool content = false;
            while (j < children.size() && (IsInlineLevel(children[j]) || IsHiddenElement(children[j]) || IsOutOfFlow(children[j])))
            {
                Node* g = children[j];
                if (!(g->IsText() && IsWhitespace(g->Text())) && !IsHiddenElement(g) && !IsOutOfFlow(g))
                    content = true;
                ++j;
            }
            if (content)
                y += LayoutInline(n, i, j, cx, y, width);
            else
                for (size_t k = i; k < j; ++k)
                {
                    if (IsHiddenElement(children[k]))
                        MarkNotLaidOut(children[k]);
                    else if (IsOutOfFlow(children[k]))
                        DeferAbsolute(children[k], cx, y);
                }
            i = j;
        }
        return y - cy;
    }

    int LayoutHorizontal(Node* n, int cx, int cy, int width, int specifiedH)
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
                DeferAbsolute(c, cx + used, cy);
                continue;
            }
            const ComputedStyle& s = StyleOf(c);
            Slot slot{c, 0, 0};
            if (s.width.unit == Length::Share)
            {
                slot.share = s.width.value;
                shares += slot.share;
                Edges e = ResolveEdges(s, width);
                slot.outer = e.Horizontal() + e.margin[1] + e.margin[3];
            }
            else if (!s.width.IsAuto())
            {
                Edges e = ResolveEdges(s, width);
                slot.outer = s.width.Resolve(width) + e.Horizontal() + e.margin[1] + e.margin[3];
            }
            else
            {
                slot.outer = std::min(OuterIntrinsic(c).max, std::max(0, width - used));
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
                forcedContentWidth_ = outer - e.Horizontal() - e.margin[1] - e.margin[3];
                height = std::max(height, LayoutBlock(slot.node, x, cy, width, limit, specifiedH));
            }
            else
            {
                height = std::max(height, LayoutBlock(slot.node, x, cy, width, limit, specifiedH));
            }
            Edges e = ResolveEdges(StyleOf(slot.node), width);
            x += BoxOf(slot.node).border.w + e.margin[1] + e.margin[3];
        }
        return height;
    }

    // ----- inline content -----

    void Flatten(Node* n, const Node* owner, std::vector<Item>& items)
    {
        if (n->IsText())
        {
            SplitText(n, owner, items);
            return;
        }
        if (IsHiddenElement(n) || IsOutOfFlow(n))
            return;
        if (n->Tag() == "br")
        {
            items.push_back(Item{Item::Break, std::wstring(), owner});
            return;
        }
        if (IsAtom(n) || !IsInlineLevel(n))
        {
            Item it{Item::Atom, std::wstring(), owner};
            it.atom = n;
            items.push_back(it);
            return;
        }
        for (Node* c : n->Children())
            Flatten(c, n, items);
    }

    // A word that is a piece of the text node's text: layout keeps where it came from, so that its run
    // reads the characters there.
    static Item Piece(const Node* source, size_t offset, size_t length, const Node* owner)
    {
        Item it{Item::Word, source->Text().substr(offset, length), owner};
        it.source = source;
        it.offset = offset;
        return it;
    }

    void SplitText(const Node* source, const Node* owner, std::vector<Item>& items)
    {
        const std::wstring& text = source->Text();
        const ComputedStyle& s = StyleOf(owner);
        if (s.whiteSpace == WhiteSpace::Pre)
        {
            size_t start = 0;
            for (size_t i = 0; i <= text.size(); ++i)
            {
                if (i == text.size() || text[i] == L'\n')
                {
                    size_t end = i;
                    if (end > start && text[end - 1] == L'\r')
                        --end;
                    if (end > start)
                        items.push_back(Piece(source, start, end - start, owner));
                    if (i < text.size())
                        items.push_back(Item{Item::Break, std::wstring(), owner});
                    start = i + 1;
                }
            }
            return;
        }
        bool wrap = s.whiteSpace == WhiteSpace::Normal;
        if (!wrap)
        {
            // Text that never wraps is measured as one piece, its inner white space collapsed; white space
            // before and after it is a space where no line may break.
            const Item space{Item::Space, L" ", owner, nullptr, false};
            const size_t first = std::find_if_not(text.begin(), text.end(), IsSpace) - text.begin();
            if (first == text.size())
            {
                if (!text.empty() && (items.empty() || items.back().kind != Item::Space))
                    items.push_back(space);
                return;
            }
            const size_t end = text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsSpace);
            if (first > 0 && (items.empty() || items.back().kind != Item::Space))
                items.push_back(space);
            // When collapsing changes nothing, the piece is the text from its first to its last character.
            bool plain = true;
            for (size_t i = first; plain && i < end; ++i)
                plain = !IsSpace(text[i]) || (text[i] == L' ' && !IsSpace(text[i + 1]));
            if (plain)
                items.push_back(Piece(source, first, end - first, owner));
            else
            {
                std::wstring collapsed;
                collapsed.reserve(end - first);
                for (size_t i = first; i < end; ++i)
                    if (!IsSpace(text[i]))
                        collapsed += text[i];
                    else if (!IsSpace(text[i + 1]))
                        collapsed += L' ';
                items.push_back(Item{Item::Word, collapsed, owner});
            }
            if (end < text.size())
                items.push_back(space);
            return;
        }
        size_t i = 0;
        while (i < text.size())
        {
            if (IsSpace(text[i]))
            {
                while (i < text.size() && IsSpace(text[i]))
                    ++i;
                if (items.empty() || items.back().kind != Item::Space)
                {
                    Item space{Item::Space, L" ", owner};
                    space.canWrap = wrap;
                    items.push_back(space);
                }
                continue;
            }
            size_t start = i;
            while (i < text.size() && !IsSpace(text[i]))
                ++i;
            items.push_back(Piece(source, start, i - start, owner));
        }
    }

    struct Placed
    {
        const Item* item;
        int x;
        int width;
    };

    struct VerticalMetrics
    {
        int above;   // from the line's baseline up to the top of the item's line box
        int below;
        int ascent;  // of the font
        int fontHeight;
    };

    struct FontCache
    {
        VerticalMetrics metrics;
        int spaceWidth;
    };

    const FontCache& FontOf(const Node* owner)
    {
        const ComputedStyle& s = StyleOf(owner);
        auto it = fontCache_.find(&s);
        if (it != fontCache_.end())
            return it->second;
        FontMetrics m = platform_.Metrics(s.font);
        int lh = s.LineHeightPx(m.Height());
        FontCache f;
        f.metrics.above = (lh - m.Height()) / 2 + m.ascent;
        f.metrics.below = lh - f.metrics.above;
        f.metrics.ascent = m.ascent;
        f.metrics.fontHeight = m.Height();
        f.spaceWidth = TextWidth(s.font, L" ");
        return fontCache_.emplace(&s, f).first->second;
    }

    VerticalMetrics TextMetrics(const Node* owner) { return FontOf(owner).metrics; }
    int SpaceWidth(const Node* owner) { return FontOf(owner).spaceWidth; }

    // Lays out children [from, to) of container as lines starting at (cx, y); returns the height.
    int LayoutInline(Node* container, size_t from, size_t to, int cx, int y, int width)
    {
        const ComputedStyle& cs = StyleOf(container);
        // Scratch lists kept between calls (one set per nesting level of inline-blocks).
        if (scratch_.size() <= inlineDepth_)
            scratch_.emplace_back();
        InlineScratch& scratch = scratch_[inlineDepth_++];
        std::vector<Item>& items = scratch.items;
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
                DeferAbsolute(c, cx, y);
            else
            {
                if (c->IsElement())
                    ResetInlineBoxes(c);
                Flatten(c, container, items);
            }
        }

        const bool mayWrap = cs.whiteSpace == WhiteSpace::Normal;
        const VerticalMetrics strut = TextMetrics(container);
        int top = y;
        int lineX = 0;
        bool pendingSpace = false;
        const Item* pendingSpaceItem = nullptr;

        auto finishLine = [&]() {
            PlaceLine(container, line, cx, top, width, strut);
            top = lastLineBottom_;
            line.clear();
            lineX = 0;
            pendingSpace = false;
        };

        for (const Item& it : items)
        {
            switch (it.kind)
            {
            case Item::Space:
                if (!line.empty())
                {
                    pendingSpace = true;
                    pendingSpaceItem = &it;
                }
                break;
            case Item::Break:
                finishLine();
                break;
            case Item::Word:
            case Item::Atom:
            {
                int w;
                if (it.kind == Item::Word)
                    w = TextWidth(StyleOf(it.owner).font, it.text);
                else
                {
                    const ComputedStyle& as = StyleOf(it.atom);
                    LayoutBlock(it.atom, 0, 0, width, width, -1);
                    Edges e = ResolveEdges(as, width);
                    w = BoxOf(it.atom).border.w + e.margin[1] + e.margin[3];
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
        --inlineDepth_;
        return top - y;
    }

    void ResetInlineBoxes(Node* n)
    {
        if (IsHiddenElement(n) || IsOutOfFlow(n) || IsAtom(n))
            return;
        Box& b = MutableBoxOf(n);
        b.laidOut = true;
        b.runs.clear();
        b.border = Rect{0, 0, -1, -1};   // empty until a run lands in it
        for (Node* c : n->Children())
            if (c->IsElement())
                ResetInlineBoxes(c);
    }

    static void Unite(Node* n, const Rect& r)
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

    void PlaceLine(Node* container, std::vector<Placed>& line, int cx, int top, int width,
                   const VerticalMetrics& strut)
    {
        const ComputedStyle& cs = StyleOf(container);
        int above = strut.above, below = strut.below;
        std::vector<VerticalMetrics>& metrics = lineMetrics_;
        metrics.resize(line.size());
        for (size_t i = 0; i < line.size(); ++i)
        {
            const Item& it = *line[i].item;
            if (it.kind == Item::Word)
            {
                metrics[i] = TextMetrics(it.owner);
            }
            else
            {
                Edges e = ResolveEdges(StyleOf(it.atom), width);
                int h = BoxOf(it.atom).border.h + e.margin[0] + e.margin[2];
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
            shift = 0;   // text wider than its box overflows to the right; centred text to both sides

        int baseline = top + above;
        TextRun* open = nullptr;
        int openEnd = 0;
        for (size_t i = 0; i < line.size(); ++i)
        {
            const Placed& p = line[i];
            const Item& it = *p.item;
            int x = cx + shift + p.x;
            if (it.kind == Item::Atom)
            {
                open = nullptr;
                Edges e = ResolveEdges(StyleOf(it.atom), width);
                int h = BoxOf(it.atom).border.h + e.margin[0] + e.margin[2];
                Translate(it.atom, x - BoxOf(it.atom).border.x + e.margin[3], baseline - h - BoxOf(it.atom).border.y + e.margin[0]);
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
        lastLineBottom_ = top + above + below;
    }

    // The run's characters are the item's: a piece of its source when it has one.
    static void StartRun(TextRun& run, const Item& it)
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
    static void ExtendRun(TextRun& run, const Item& it, bool spaced)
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

    // Drops what does not fit and ends the last visible text with "…"; returns the new line width.
    int CutWithEllipsis(std::vector<Placed>& line, int width)
    {
        static const std::wstring kEllipsis(1, wchar_t(0x2026));
        std::vector<Placed> kept;
        int end = 0;
        for (size_t i = 0; i < line.size(); ++i)
        {
            Placed p = line[i];
            const Item& it = *p.item;
            const FontSpec& font = StyleOf(it.owner).font;
            int ellipsisW = TextWidth(font, kEllipsis);
            if (p.x + p.width + (i + 1 < line.size() ? ellipsisW : 0) <= width)
            {
                kept.push_back(p);
                end = p.x + p.width;
                continue;
            }
            if (it.kind == Item::Word)
            {
                // Longest prefix that leaves room for the ellipsis.
                size_t lo = 0, hi = it.text.size();
                while (lo < hi)
                {
                    size_t mid = (lo + hi + 1) / 2;
                    if (p.x + TextWidth(font, it.text.substr(0, mid)) + ellipsisW <= width)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                Item cut = it;
                cut.text = it.text.substr(0, lo);
                cut.ellipsis = true;
                cutItems_.push_back(cut);
                p.item = &cutItems_.back();
                p.width = TextWidth(font, cut.text + kEllipsis);
                kept.push_back(p);
                end = p.x + p.width;
            }
            for (size_t k = i + (it.kind == Item::Word ? 1 : 0); k < line.size(); ++k)
                if (line[k].item->kind == Item::Atom)
                    MarkNotLaidOut(line[k].item->atom);
            break;
        }
        line.swap(kept);
        return end;
    }

    Platform& platform_;
    const PageResources& resources_;
    int viewportWidth_, viewportHeight_;
    std::vector<std::vector<Node*>*> absolutes_;
    int lastLineBottom_ = 0;
    int forcedContentWidth_ = -1;   // a share of a horizontal flow: the next block's content width
    struct InlineScratch
    {
        std::vector<Item> items;
        std::vector<Placed> line;
    };
    std::deque<InlineScratch> scratch_;
    size_t inlineDepth_ = 0;
    std::vector<VerticalMetrics> lineMetrics_;   // of the items of the line being placed
    std::map<const ComputedStyle*, FontCache> fontCache_;
    std::deque<Item> cutItems_;
};

}  // namespace

int LayoutTree(const LayoutContext& ctx, Node* root, int viewportWidth, int viewportHeight)
{
    return Layouter(ctx, viewportWidth, viewportHeight).Run(root);
}

int MinContentWidth(const LayoutContext& ctx, Node* root)
{
    return Layouter(ctx, 0, 0).OuterIntrinsic(root).min;
}

}  // namespace html_engine
