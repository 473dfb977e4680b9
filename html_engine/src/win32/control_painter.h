// Paints the parts of the controls that are not boxes of the document: a drop-down list's caption and
// button, and the scroll bars of scroll containers. Runs after the document is painted.
#pragma once

#include "html_engine/src/document/document.h"
#include "html_engine/src/win32/gdi_canvas.h"
#include "html_engine/src/win32/gdi_platform.h"

#include <vector>

namespace html_engine {
namespace win32 {

struct ScrollBarLook
{
    const Node* pressedThumbOf = nullptr;  // the container whose thumb is being dragged
    const Node* hoveredThumbOf = nullptr;  // the container whose thumb is under the pointer
};

// The controls of a document (drop-down selects and scroll containers), found again only when the
// document was laid out anew.
class ControlIndex
{
public:
    const std::vector<Node*>& DropDowns(Document& document)
    {
        Refresh(document);
        return m_dropDowns;
    }
    const std::vector<Node*>& ScrollContainers(Document& document)
    {
        Refresh(document);
        return m_scrollers;
    }
    void Forget() { m_layoutCount = -1; }

private:
    void Refresh(Document& document);
    void Collect(Node* node);

    int m_layoutCount = -1;
    const Document* m_document = nullptr;
    std::vector<Node*> m_dropDowns;
    std::vector<Node*> m_scrollers;
};

void PaintControls(Document& document, ControlIndex& controls, GdiCanvas& canvas, GdiPlatform& platform,
                   const ScrollBarLook& look);

}  // namespace win32
}  // namespace html_engine
