// Positioned boxes: an absolutely or fixed positioned element is left at its static position (where it
// would have been in the flow) until its containing block is laid out, the padding box of its nearest
// positioned ancestor or the viewport; then it is laid out, shrunk to fit or stretched between its
// offsets, and placed by them.
#pragma once

#include <vector>

namespace html_engine {

class LayoutPass;
class Node;
struct Rect;

class PositionedLayout
{
public:
    explicit PositionedLayout(LayoutPass& pass) : m_pass(pass) {}
    PositionedLayout(const PositionedLayout&) = delete;
    PositionedLayout& operator=(const PositionedLayout&) = delete;

    // The content of a containing block is laid out between the two: the elements deferred meanwhile
    // are laid out and placed in it at its end.
    void BeginContainingBlock();
    void EndContainingBlock(const Rect& containingBlock);
    // An element out of flow met at (x, y): kept for the end of its containing block.
    void Defer(Node* element, int x, int y);

private:
    void Place(Node* element, const Rect& containingBlock);

    LayoutPass& m_pass;
    std::vector<std::vector<Node*>> m_deferred;  // per containing block being laid out, innermost last
};

}  // namespace html_engine
