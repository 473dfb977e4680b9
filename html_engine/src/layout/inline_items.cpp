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

// Whether the last item is a space already: white space next to it adds none.
bool EndsWithSpace(const std::vector<InlineItem>& items)
{
    return !items.empty() && items.back().kind == InlineItem::Space;
}

// white-space: pre. Each line of the text is a piece as it stands, its line feed a forced break (the
// carriage return of a CR LF pair dropped).
void SplitPre(const Node* source, const Node* owner, std::vector<InlineItem>& items)
{
    const std::wstring& text = source->Text();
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
}

// white-space: nowrap. Text that never wraps is measured as one piece, its inner white space collapsed;
// white space before and after it is a space where no line may break.
void SplitNoWrap(const Node* source, const Node* owner, std::vector<InlineItem>& items)
{
    const std::wstring& text = source->Text();
    const InlineItem space{InlineItem::Space, L" ", owner, nullptr, false};
    const size_t first = std::find_if_not(text.begin(), text.end(), IsSpace) - text.begin();
    if (first == text.size())
    {
        if (!text.empty() && !EndsWithSpace(items))
            items.push_back(space);
        return;
    }
    const size_t end = text.rend() - std::find_if_not(text.rbegin(), text.rend(), IsSpace);
    if (first > 0 && !EndsWithSpace(items))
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
}

// white-space: normal. Each word is a piece; each run of white space is one space where a line may
// break.
void SplitNormal(const Node* source, const Node* owner, std::vector<InlineItem>& items)
{
    const std::wstring& text = source->Text();
    size_t i = 0;
    while (i < text.size())
    {
        if (IsSpace(text[i]))
        {
            while (i < text.size() && IsSpace(text[i]))
                ++i;
            if (!EndsWithSpace(items))
                items.push_back(InlineItem{InlineItem::Space, L" ", owner});
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i]))
            ++i;
        items.push_back(Piece(source, start, i - start, owner));
    }
}

void SplitText(const Node* source, const Node* owner, std::vector<InlineItem>& items)
{
    const WhiteSpace whiteSpace = StyleOf(owner).whiteSpace;
    if (whiteSpace == WhiteSpace::Pre)
        SplitPre(source, owner, items);
    else if (whiteSpace == WhiteSpace::Normal)
        SplitNormal(source, owner, items);
    else
        SplitNoWrap(source, owner, items);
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
