// Painting a laid out tree through the platform's Painter, in window client coordinates:
// for each rendered element its background colour and image, borders, <img> content, the text of
// its inline content, its children (clipped and scrolled for scroll containers), then its
// foreground image. Elements with visibility hidden paint nothing of their own.
// The window half paints drop-down captions and scroll bars on top.
#pragma once

namespace html_engine {

class Node;
class PageResources;
class Painter;

struct Rect;

// Paints the part of the window in area (client coordinates): what lies wholly outside is skipped.
void PaintTree(const Node* root, const PageResources& resources, Painter& painter, const Rect& area);

}  // namespace html_engine
