// Scroll containers and what a box keeps inside it. A block's overflow says whether its content is clipped
// to its padding box and whether it scrolls vertically, with its scroll offset kept within its content;
// a block laid out is marked when nothing of its subtree shows outside it and when its children lie one
// below the other, so that painting and hit testing skip what lies outside an area and find a long
// list's lines by position (Box::contained, Box::stacked; layout/stacked.h).
#pragma once

namespace html_engine {

class Node;
struct Box;
struct ComputedStyle;

// Box::clips, Box::scrolls and Box::scrollY of a block whose content height (Box::contentHeight) is set;
// paddingBoxHeight is the height the content shows in.
void SetOverflow(const Node* n, const ComputedStyle& s, Box& b, int paddingBoxHeight);

// Box::contained and Box::stacked of a block laid out. Moving a box later (Translate) keeps both.
void MarkExtent(Node* n);

}  // namespace html_engine
