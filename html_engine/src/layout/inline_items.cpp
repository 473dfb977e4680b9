#include "html_engine/src/layout/inline_items.h"

#include "html_engine/src/layout/box_model.h"

#include <algorithm>

namespace html_engine {

namespace {

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// A word that is a piece of the text node's text: layout keeps where it came from, so that its run
// reads the characters there.
InlineItem Piece(const Node* source, size_t offset, size_t length, const Node* owner)
{
    InlineItem it{InlineItem::Word, source->Text().substr(offset, length), owner};
    it.source = source;
    it.offset = offset;
    return it;
}

void SplitText(const Node* source, const Node* owner, std::vector<InlineItem>& items)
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
                    items.push_back(InlineItem{InlineItem::Break, std::wstring(), owner});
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
        const InlineItem space{InlineItem::Space, L" ", owner, nullptr, false};
        const size_t first = std::find_if_not(text.begin(), text.end(), IsSpace) - text.begin();
        if (first == text.size())
        {
            if (!text.empty() && (items.empty() || items.back().kind != InlineItem::Space))
                items.push_back(space);
            return;
        }
        const size_t end = text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsSpace);
        if (first > 0 && (items.empty() || items.back().kind != InlineItem::Space))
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
            items.push_back(InlineItem{InlineItem::Word, collapsed, owner});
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
            if (items.empty() || items.back().kind != InlineItem::Space)
            {
                InlineItem space{InlineItem::Space, L" ", owner};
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

}  // namespace

void FlattenInline(Node* n, const Node* owner, std::vector<InlineItem>& items)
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
        items.push_back(InlineItem{InlineItem::Break, std::wstring(), owner});
        return;
    }
    if (IsAtom(n) || !IsInlineLevel(n))
    {
        InlineItem it{InlineItem::Atom, std::wstring(), owner};
        it.atom = n;
        items.push_back(it);
        return;
    }
    for (Node* c : n->Children())
        FlattenInline(c, n, items);
}

}  // namespace html_engine
