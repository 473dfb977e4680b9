// Layout: turns the styled element tree into boxes (Node::box): block flow, horizontal flow
// (flow: horizontal), inline text with word wrap and <br>, one-line ellipsis, absolute positioning,
// vertical scroll containers, visibility collapse; and the intrinsic (minimum and preferred) widths.
#pragma once

namespace html_engine {

class Node;
class PageResources;
class Platform;

struct LayoutContext
{
    Platform* platform;              // text metrics
    const PageResources* resources;  // the images' sizes
};

// Lays out the tree under `root` for a viewport; returns the height of the root's margin box.
int LayoutTree(const LayoutContext& ctx, Node* root, int viewportWidth, int viewportHeight);

// The narrowest width the root's margin box can take without overflow.
int MinContentWidth(const LayoutContext& ctx, Node* root);

}  // namespace html_engine
