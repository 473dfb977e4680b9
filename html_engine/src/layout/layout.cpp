/*
 * Entry points of layout: each call builds its own text measurer and intrinsic width calculator
 * over the context's platform and resources, so no state is kept from one call to the next.
 */
#include "html_engine/src/layout/layout.h"

#include "html_engine/src/layout/block_layout.h"
#include "html_engine/src/layout/intrinsic_width.h"
#include "html_engine/src/layout/text_measure.h"

namespace html_engine {

int LayoutTree(const LayoutContext& ctx, Node* root, int viewportWidth, int viewportHeight)
{
    TextMeasure text(*ctx.platform);
    IntrinsicWidths widths(text, *ctx.resources);
    return BlockLayout(text, widths, *ctx.resources).LayoutRoot(root, viewportWidth, viewportHeight);
}

int MinContentWidth(const LayoutContext& ctx, Node* root)
{
    TextMeasure text(*ctx.platform);
    return IntrinsicWidths(text, *ctx.resources).Outer(root).min;
}

}  // namespace html_engine
