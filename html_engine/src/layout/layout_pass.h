// One run of layout over a tree (layout.h): what its parts share, the platform's text metrics, the page's
// images and the viewport, and the parts themselves, which call on each other through it: blocks, lines
// and inline text, positioned boxes, intrinsic widths.
#pragma once

#include "html_engine/src/layout/block_layout.h"
#include "html_engine/src/layout/inline_layout.h"
#include "html_engine/src/layout/intrinsic_width.h"
#include "html_engine/src/layout/layout.h"
#include "html_engine/src/layout/positioned_layout.h"

#include <string>
#include <utility>

namespace html_engine {

struct FontSpec;

class LayoutPass
{
public:
    LayoutPass(const LayoutContext& context, int viewportWidth, int viewportHeight);
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    // Lays out the tree under root for the viewport; returns the height of the root's margin box.
    int Run(Node* root);

    int TextWidth(const FontSpec& font, const std::wstring& text);
    // The size of an <img>'s image; 0 x 0 while it has none.
    std::pair<int, int> ImageSize(const Node* img) const;

    Platform& platform;
    BlockLayout blocks;
    InlineLayout lines;
    PositionedLayout positioned;
    IntrinsicWidths widths;

private:
    const PageResources& m_resources;
    const int m_viewportWidth, m_viewportHeight;
};

}  // namespace html_engine
