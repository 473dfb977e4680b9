// Lines and inline text: inline content (inline_items.h) broken into lines at the spaces where it may wrap,
// each line as high as its fonts' line heights and its atoms, aligned, and cut with an ellipsis when one
// line of text that may not wrap does not fit; the text becomes the runs of its block that painting draws.
#pragma once

#include "html_engine/src/layout/inline_items.h"
#include "html_engine/src/layout/text_measure.h"

#include <vector>

namespace html_engine {

class Node;

// Boxes of inline elements are the union of what their lines hold: each starts empty.
void ResetInlineBoxes(Node* element);

class InlineLayout
{
public:
    explicit InlineLayout(TextMeasure& text) : m_text(text) {}
    InlineLayout(const InlineLayout&) = delete;
    InlineLayout& operator=(const InlineLayout&) = delete;

    // Lays out the items of the block's inline content as lines from (x, y) in the width given; their
    // atoms are laid out already (at any place: they are moved onto their lines). Returns the lines' height.
    int Layout(Node* block, const std::vector<InlineItem>& items, int x, int y, int width);

private:
    // The block whose lines are laid out: where they start, how wide they are, and the line its own font
    // makes, which no line is lower than.
    struct Container
    {
        Node* node;
        int x;
        int width;
        VerticalMetrics strut;
    };

    // An item on the line being made, at x from the line's start.
    struct Placed
    {
        const InlineItem* item;
        int x;
        int width;
        VerticalMetrics metrics;  // set when the line is placed
    };

    // The width an item takes on a line of the container (an atom's margin box).
    int ItemWidth(const InlineItem& item, int containerWidth);
    // Places the line at `top`; returns its bottom.
    int PlaceLine(const Container& container, std::vector<Placed>& line, int top);
    // The metrics of each item of the line, and the line's height above and below its baseline.
    VerticalMetrics MeasureLine(const Container& container, std::vector<Placed>& line);
    // Drops what does not fit and ends the last visible text with "…", a piece of a word cut short in
    // `cutWord`; returns the new line width.
    int CutWithEllipsis(std::vector<Placed>& line, int width, InlineItem& cutWord);
    // Moves the line's atoms onto it and writes its text into the container's runs.
    void PlaceItems(const Container& container, const std::vector<Placed>& line, int left, int baseline);
    // Moves a laid out atom onto its line: its margin box from x, its bottom on the baseline.
    static void PlaceAtom(const Container& container, const InlineItem& item, int x, int baseline);

    TextMeasure& m_text;
    // The line being made: a list each call fills anew, kept so that laying out many short blocks does
    // not allocate for each.
    std::vector<Placed> m_line;
};

}  // namespace html_engine
