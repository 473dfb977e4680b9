/*
 * Holds what one layout run shares: the platform, the page's resources and the viewport size,
 * beside the parts for blocks, lines, positioned boxes and intrinsic widths, each given the pass
 * itself.
 */
#include "html_engine/src/layout/layout_pass.h"

#include "html_engine/src/layout/page_resources.h"
#include "html_engine/src/platform/platform.h"

#include <algorithm>

namespace html_engine {

LayoutPass::LayoutPass(const LayoutContext& context, int viewportWidth, int viewportHeight)
    : platform(*context.platform), blocks(*this), lines(*this), positioned(*this), widths(*this),
      m_resources(*context.resources), m_viewportWidth(viewportWidth), m_viewportHeight(viewportHeight)
{
}

int LayoutPass::Run(Node* root)
{
    positioned.BeginContainingBlock();
    // A viewport height of 0 or less is passed on as -1, meaning no height.
    int height = blocks.Layout(root, 0, 0, m_viewportWidth, -1, m_viewportHeight > 0 ? m_viewportHeight : -1);
    // The viewport is the outermost containing block: out-of-flow boxes deferred into it are
    // handled at its end against a rectangle as tall as the viewport or the content, whichever is
    // taller.
    positioned.EndContainingBlock(Rect{0, 0, m_viewportWidth, std::max(m_viewportHeight, height)});
    return height;
}

// ----- metrics -----
int LayoutPass::TextWidth(const FontSpec& f, const std::wstring& t)
{
    // Empty text is 0 wide without asking the platform.
    return t.empty() ? 0 : platform.TextWidth(f, t.data(), t.size());
}

std::pair<int, int> LayoutPass::ImageSize(const Node* img) const
{
    const Image* image = ImgImage(m_resources, img);
    return image ? std::make_pair(image->Width(), image->Height()) : std::make_pair(0, 0);
}

}  // namespace html_engine
