// Blocks: a block's width (given, shrunk to fit, or filling its containing block, auto margins sharing what
// is left), its height, and its content: in vertical flow blocks one below the other and runs of inline
// content as lines, in horizontal flow blocks side by side, percentage widths sharing the free width; and
// the elements out of flow, placed when their containing block is laid out.
#pragma once

#include "html_engine/src/layout/inline_items.h"
#include "html_engine/src/layout/inline_layout.h"
#include "html_engine/src/layout/nested_lists.h"
#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/layout/positioned_layout.h"
#include "html_engine/src/layout/sizes.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace html_engine {

class IntrinsicWidths;
class Node;
class TextMeasure;
struct Edges;

class BlockLayout
{
public:
    BlockLayout(TextMeasure& text, IntrinsicWidths& widths, const PageResources& resources);
    BlockLayout(const BlockLayout&) = delete;
    BlockLayout& operator=(const BlockLayout&) = delete;

    // Lays out the tree under root in a viewport: the root fills its width, and its height, when it has
    // one (above 0), is what percentages of height refer to. Elements out of flow without a positioned
    // ancestor are placed in the viewport, made as high as the root when that is higher. Returns the
    // height of the root's margin box.
    int LayoutRoot(Node* root, int viewportWidth, int viewportHeight);

private:
    // A block's content width, and whether its style or its flow gave it (not its content or its
    // containing block).
    struct ContentWidth
    {
        int pixels;
        bool given;
    };

    // A child's place in a horizontal flow: its margin box's width before the free width is shared out,
    // and its share of the free width.
    struct FlowSlot
    {
        Node* node;
        int width;
        float share;
    };

    // Lays out the block with its margin box's top-left at (x, y) in its containing block; returns the margin
    // box's height.
    int Layout(Node* block, int x, int y, const ContainingBlock& containingBlock, WidthRule rule);
    ContentWidth FindContentWidth(Node* block, const Edges& edges, int containingWidth, WidthRule rule,
                                  const std::optional<PixelSize>& image);
    // Lays out the block's content from (x, y) in its content box; returns the content's height.
    int LayoutContent(Node* block, int x, int y, const ContainingBlock& contentBox);
    int LayoutVertical(Node* block, int x, int y, const ContainingBlock& contentBox);
    int LayoutHorizontal(Node* block, int x, int y, const ContainingBlock& contentBox);
    std::vector<FlowSlot> HorizontalSlots(Node* block, int x, int y, int width);
    // Lays out children [from, to) of container as lines from (x, y); returns their height.
    int LayoutInlineRun(Node* container, size_t from, size_t to, int x, int y, int width);
    // A child not rendered is marked so, and one out of flow deferred to its containing block from (x, y):
    // true when the child is either, and so takes no place in its parent's flow.
    bool SetAside(Node* child, int x, int y);
    // Lays out the elements out of flow of a containing block (its padding box) and places them in it.
    void LayoutOutOfFlow(const std::vector<Node*>& elements, const Rect& containingBlock);

    TextMeasure& m_text;
    IntrinsicWidths& m_widths;
    const PageResources& m_resources;
    InlineLayout m_lines;
    DeferredOutOfFlow m_outOfFlow;
    NestedLists<InlineItem> m_inlineItems;
};

}  // namespace html_engine
