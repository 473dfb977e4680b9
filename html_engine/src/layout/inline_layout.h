// Lines and inline text: inline content (inline_items.h) broken into lines at the spaces where it may wrap,
// each line as high as its fonts' line heights and its atoms, aligned, and cut with an ellipsis when one
// line of text that may not wrap does not fit; the text becomes the runs of its block that painting draws.
// Also the width range of inline content.
#pragma once

#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/layout/inline_items.h"

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

namespace html_engine {

class LayoutPass;
class Node;
struct ComputedStyle;

class InlineLayout
{
public:
    explicit InlineLayout(LayoutPass& pass) : m_pass(pass) {}
    InlineLayout(const InlineLayout&) = delete;
    InlineLayout& operator=(const InlineLayout&) = delete;

    // Lays out children [from, to) of container as lines starting at (cx, y); returns the height.
    int Layout(Node* container, size_t from, size_t to, int cx, int y, int width);
    // The narrowest and the widest children [from, to) of container can be laid out as lines.
    Intrinsic Widths(Node* container, size_t from, size_t to);

private:
    struct Placed
    {
        const InlineItem* item;
        int x;
        int width;
    };

    struct VerticalMetrics
    {
        int above;  // from the line's baseline up to the top of the item's line box
        int below;
        int ascent;  // of the font
        int fontHeight;
    };

    struct FontCache
    {
        VerticalMetrics metrics;
        int spaceWidth;
    };

    // Scratch lists kept between calls (one set per nesting level of inline-blocks).
    struct InlineScratch
    {
        std::vector<InlineItem> items;
        std::vector<Placed> line;
    };

    Intrinsic Measure(const std::vector<InlineItem>& items);
    const FontCache& FontOf(const Node* owner);
    VerticalMetrics TextMetrics(const Node* owner) { return FontOf(owner).metrics; }
    int SpaceWidth(const Node* owner) { return FontOf(owner).spaceWidth; }
    void PlaceLine(Node* container, std::vector<Placed>& line, int cx, int top, int width,
                   const VerticalMetrics& strut);
    // Drops what does not fit and ends the last visible text with "…"; returns the new line width.
    int CutWithEllipsis(std::vector<Placed>& line, int width);

    LayoutPass& m_pass;
    int m_lastLineBottom = 0;
    std::deque<InlineScratch> m_scratch;
    size_t m_inlineDepth = 0;
    std::vector<VerticalMetrics> m_lineMetrics;  // of the items of the line being placed
    std::map<const ComputedStyle*, FontCache> m_fontCache;
    std::deque<InlineItem> m_cutItems;
};

}  // namespace html_engine
