#include "html_engine/src/layout/layout.h"

#include "html_engine/src/layout/layout_pass.h"

namespace html_engine {

int LayoutTree(const LayoutContext& ctx, Node* root, int viewportWidth, int viewportHeight)
{
    return LayoutPass(ctx, viewportWidth, viewportHeight).Run(root);
}

int MinContentWidth(const LayoutContext& ctx, Node* root)
{
    return LayoutPass(ctx, 0, 0).widths.Outer(root).min;
}

}  // namespace html_engine
