// Positioned boxes: an absolutely or fixed positioned element is left at its static position (where it
// would have been in the flow) until its containing block is laid out, the padding box of its nearest
// positioned ancestor or the viewport; then it is laid out, shrunk to fit or stretched between its
// offsets, and placed by them.
#pragma once

#include "html_engine/src/layout/sizes.h"

#include <vector>

namespace html_engine {

class Node;
struct ComputedStyle;
struct Rect;

// The elements out of flow met while containing blocks are laid out, kept per containing block.
class DeferredOutOfFlow
{
public:
    // The content of a containing block is laid out between the two; the elements deferred meanwhile
    // are the ones that End hands back, in the order they were met.
    void BeginContainingBlock();
    std::vector<Node*> EndContainingBlock();
    // An element out of flow met at (x, y), its static position: kept for the end of the innermost
    // containing block. Its box counts as laid out from now on, so that the blocks around it know of it
    // before it is placed, and holds its static position, which moves with the boxes around it.
    void Defer(Node* element, int x, int y);

private:
    std::vector<std::vector<Node*>> m_deferred;  // per containing block being laid out, innermost last
};

// How an element out of flow is laid out in its containing block: it fills the width between its left and
// right offsets when both are given and its width is auto, else it shrinks to fit the containing block.
struct OutOfFlowSpace
{
    ContainingBlock containingBlock;
    WidthRule width;
};
OutOfFlowSpace SpaceOutOfFlow(const ComputedStyle& style, const Rect& containingBlock);

// The margin box of an element out of flow, given at its static position, placed in its containing block
// by the element's offsets where they are given.
Rect PlaceOutOfFlow(const ComputedStyle& style, const Rect& containingBlock, Rect marginBox);

}  // namespace html_engine
