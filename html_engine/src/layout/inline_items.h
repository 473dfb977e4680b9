// Inline content as layout places it on lines: words (pieces of their text nodes where the text needs no
// change), spaces where a line may or may not break, forced breaks, and atoms (inline-blocks, and blocks
// inside inline content), each with the element whose style its text takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace html_engine {

class Node;

// One piece of inline content.
struct InlineItem
{
    enum Kind
    {
        Word,
        Space,
        Break,
        Atom
    } kind;
    std::wstring text;
    const Node* owner;  // the element whose style the text takes (inline element or the block)
    Node* atom = nullptr;
    bool canWrap = true;           // for spaces: a line may break here
    const Node* source = nullptr;  // words: the text node that holds `text` from `offset` on, if any
    size_t offset = 0;
    bool ellipsis = false;  // a word cut short: "…" follows the text
};

// Appends the items of n, a text node or an element of inline content whose text takes `owner`'s style
// (white space collapsed, kept or not wrapping as that style says).
void FlattenInline(Node* n, const Node* owner, std::vector<InlineItem>& items);

}  // namespace html_engine
