// Intrinsic widths: the narrowest and the widest a box can be laid out without overflow, for widths that
// shrink to fit (inline-blocks, absolutely positioned boxes, horizontal flow) and for the page's minimum
// content width.
#pragma once

#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/layout/inline_items.h"

#include <cstddef>
#include <vector>

namespace html_engine {

class Node;
class PageResources;
class TextMeasure;

class IntrinsicWidths
{
public:
    IntrinsicWidths(TextMeasure& text, const PageResources& resources) : m_text(text), m_resources(resources) {}
    IntrinsicWidths(const IntrinsicWidths&) = delete;
    IntrinsicWidths& operator=(const IntrinsicWidths&) = delete;

    // Of the element's margin box: its given width, else its content's within its minimum and maximum width.
    Intrinsic Outer(Node* element);
    // Of the element's content: a select's widest option, an image's width, blocks side by side or one below the
    // other, and runs of inline content.
    Intrinsic Content(Node* element);

private:
    // Of children [from, to) of container laid out as lines: the widest word (or piece that may not
    // wrap) and the widest line.
    Intrinsic InlineContent(Node* container, size_t from, size_t to);
    Intrinsic Lines(const std::vector<InlineItem>& items);

    TextMeasure& m_text;
    const PageResources& m_resources;
};

}  // namespace html_engine
