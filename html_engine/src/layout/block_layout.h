// Blocks: a block's width (given, shrunk to fit, or filling its containing block, auto margins sharing what
// is left), its height, and its content: in vertical flow blocks one below the other and runs of inline
// content as lines, in horizontal flow blocks side by side, percentage widths sharing the free width.
#pragma once

namespace html_engine {

class LayoutPass;
class Node;

class BlockLayout
{
public:
    explicit BlockLayout(LayoutPass& pass) : m_pass(pass) {}
    BlockLayout(const BlockLayout&) = delete;
    BlockLayout& operator=(const BlockLayout&) = delete;

    // Lays out n with its margin box's top-left at (x, y). availWidth is the containing block's width
    // (percentages, filling); shrinkLimit >= 0 makes the width shrink to fit within that limit; cbHeight
    // is the containing block's height for percentages (-1: none). Returns the margin box's height.
    int Layout(Node* n, int x, int y, int availWidth, int shrinkLimit, int cbHeight);

private:
    int LayoutVertical(Node* n, int cx, int cy, int width, int specifiedH);
    int LayoutHorizontal(Node* n, int cx, int cy, int width, int specifiedH);

    LayoutPass& m_pass;
    int m_forcedContentWidth = -1;  // a share of a horizontal flow: the next block's content width
};

}  // namespace html_engine
