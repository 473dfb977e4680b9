// Painting a laid out document through the platform's Painter, in window client coordinates:
// for each rendered element its background colour and image, borders, <img> content, the text of
// its inline content, its children (clipped and scrolled for scroll containers), then its
// foreground image. Elements with visibility hidden paint nothing of their own.
// The window half paints drop-down captions and scroll bars on top.
#pragma once

namespace html_engine {

class Document;
class Painter;

struct Rect;

// Lays the document out if needed, then paints it.
void PaintDocument(Document& document, Painter& painter);
// The same for the part of the window in area (client coordinates): what lies wholly outside is skipped.
void PaintDocument(Document& document, Painter& painter, const Rect& area);

}  // namespace html_engine
