/*
 * Paints drop-down captions and arrow buttons and scroll-bar tracks and thumbs on the GDI canvas,
 * in client coordinates from Document::ClientRect. ControlIndex walks the laid out tree once per
 * layout count to list drop-downs and scroll containers, and PaintControls paints every drop-down
 * before every scroll bar. Images are named by url() style properties, with flat fills where none
 * is given.
 */
#include "html_engine/src/win32/control_painter.h"

#include "html_engine/engine.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/gdi_painter.h"

#include <algorithm>
#include <cstdio>

namespace html_engine {
namespace win32 {
namespace {

const DecodedImage* ImageOf(Document& document, const std::wstring& url)
{
    if (url.empty())
        return nullptr;
    // Only images decoded by the GDI platform are used; an empty or unknown URL, or another
    // platform's image, gives none.
    const GdiImage* image = dynamic_cast<const GdiImage*>(document.FindImage(url));
    return image ? &image->Decoded() : nullptr;
}

// The caption of a drop-down select: the text of its current option, on the focus background while it has
// the focus.
void PaintCaption(Node* select, const RECT& caption, GdiCanvas& canvas, GdiPlatform& platform)
{
    const ComputedStyle* style = select->Style();
    const Box& box = BoxOf(select);
    Color fill;
    // The focus background is drawn only when the property parses as a colour.
    if ((select->State() & ENGINE_STATE_FOCUS) && StyleColor(select, "dropdown-caption-focus-background", fill))
        canvas.FillRect(caption, ToColorRef(fill));

    const std::vector<Node*> options = Options(select);
    const int current = SelectedIndex(select);
    // SelectedIndex returns -1 when there are no options, and then no caption text is drawn.
    if (current >= 0 && current < int(options.size()))
    {
        const std::wstring text = OptionText(options[size_t(current)]);
        const FontMetrics metrics = platform.Metrics(style->font);
        // The content keeps the left, top and bottom padding; its right edge is the caption's,
        // where the button begins.
        const RECT content{caption.left + box.paddingLeft, caption.top + box.paddingTop, caption.right,
                           caption.bottom - box.paddingBottom};
        // Centred vertically but never above the content top: content 24 high with a font 16 high
        // gives y = top + 4.
        const int y = content.top + std::max(0, int(content.bottom - content.top) - metrics.Height()) / 2;
        canvas.PushClip(content);
        canvas.Text(content.left, y, text, platform.Font(style->font)->Handle(), ToColorRef(style->color));
        canvas.PopClip();
    }
}

// Where the arrow image goes in the button, from its top left: `dropdown-button-image-position` ("Xpx Ypx"),
// or centred.
POINT ArrowOffset(const Node* select, const DecodedImage& arrow, const RECT& button)
{
    const int width = button.right - button.left, height = button.bottom - button.top;
    int x = (width - arrow.Width()) / 2, y = (height - arrow.Height()) / 2;
    const std::string position = StyleText(select, "dropdown-button-image-position");
    // With only X parsed, Y stays centred; with nothing parsed, both stay centred.
    if (!position.empty() && std::sscanf(position.c_str(), "%dpx %dpx", &x, &y) < 1)
        x = (width - arrow.Width()) / 2;
    return POINT{x, y};
}

// The button of a drop-down select: its arrow image, with the hover background and image while the pointer
// is over the enabled select.
void PaintButton(Document& document, Node* select, const RECT& button, GdiCanvas& canvas)
{
    // A disabled select, including one under a disabled ancestor, shows no hover.
    const bool hover = (select->State() & ENGINE_STATE_HOVER) != 0 && !IsDisabled(select);
    Color fill;
    if (hover && StyleColor(select, "dropdown-button-hover-background", fill))
        canvas.FillRect(button, ToColorRef(fill));
    const DecodedImage* arrow = nullptr;
    if (hover)
        arrow = ImageOf(document, StyleUrl(select, "dropdown-button-hover-image"));
    // The hover image falls back to the normal one; with neither, only the hover background is
    // drawn.
    if (!arrow)
        arrow = ImageOf(document, StyleUrl(select, "dropdown-button-image"));
    if (!arrow)
        return;
    ImagePlacement place;
    place.repeat = ImageRepeat::None;
    const POINT offset = ArrowOffset(select, *arrow, button);
    place.offsetX = offset.x;
    place.offsetY = offset.y;
    canvas.Image(*arrow, button, place);
}

void PaintDropDown(Document& document, Node* select, GdiCanvas& canvas, GdiPlatform& platform)
{
    const ComputedStyle* style = select->Style();
    const Box& box = BoxOf(select);
    if (!style || !box.laidOut || style->IsHidden())
        return;
    const Rect border = document.ClientRect(select);
    // The padding box is the client border box less each border width.
    const RECT padding{border.x + box.borderLeft, border.y + box.borderTop, border.x + border.w - box.borderRight,
                       border.y + border.h - box.borderBottom};
    if (!canvas.Visible(padding))
        return;
    // The button is dropdown-button-width wide (16 by default), never wider than the padding box,
    // at its right end; the caption takes the rest.
    const int buttonWidth =
        std::min(int(padding.right - padding.left), StylePixels(select, "dropdown-button-width", 16));
    const RECT button{padding.right - buttonWidth, padding.top, padding.right, padding.bottom};
    PaintCaption(select, RECT{padding.left, padding.top, button.left, padding.bottom}, canvas, platform);
    PaintButton(document, select, button, canvas);
}

void PaintScrollBar(Document& document, Node* container, GdiCanvas& canvas, const ScrollBarLook& look)
{
    const ScrollBar bar = ScrollBarOf(document, container);
    if (!bar.visible || !canvas.Visible(bar.track))
        return;
    ImagePlacement place;
    place.repeat = ImageRepeat::Expand;
    // Track and thumb images stretch with fixed edges, 3 pixels for the track and 1 for the thumb
    // unless their edge properties say otherwise.
    const int trackEdge = StylePixels(container, "scrollbar-track-edges", 3);
    place.edgeLeft = place.edgeRight = place.edgeTop = place.edgeBottom = trackEdge;
    if (const DecodedImage* track = ImageOf(document, StyleUrl(container, "scrollbar-track-image")))
        canvas.Image(*track, bar.track, place);
    else
        canvas.FillRect(bar.track, RGB(0xEC, 0xEC, 0xEC));

    const DecodedImage* thumb = nullptr;
    // The dragged look wins over the hover look; each falls back to scrollbar-thumb-image and then
    // to a flat fill.
    if (look.pressedThumbOf == container)
        thumb = ImageOf(document, StyleUrl(container, "scrollbar-thumb-active-image"));
    else if (look.hoveredThumbOf == container)
        thumb = ImageOf(document, StyleUrl(container, "scrollbar-thumb-hover-image"));
    if (!thumb)
        thumb = ImageOf(document, StyleUrl(container, "scrollbar-thumb-image"));
    const int thumbEdge = StylePixels(container, "scrollbar-thumb-edges", 1);
    place.edgeLeft = place.edgeRight = place.edgeTop = place.edgeBottom = thumbEdge;
    if (thumb)
        canvas.Image(*thumb, bar.thumb, place);
    else
        canvas.FillRect(bar.thumb, RGB(0xB4, 0xB4, 0xB4));
}

}  // namespace

void ControlIndex::Refresh(Document& document)
{
    // The lists are rebuilt only when the document or its layout count differs from the last walk.
    if (m_document == &document && m_layoutCount == document.LayoutCount())
        return;
    m_document = &document;
    m_layoutCount = document.LayoutCount();
    m_dropDowns.clear();
    m_scrollers.clear();
    if (document.Root())
        Collect(document.Root());
}

void ControlIndex::Collect(Node* node)
{
    const Box& box = BoxOf(node);
    // Text and elements not laid out end the walk there, so nothing under them is listed.
    if (!node->IsElement() || !box.laidOut)
        return;
    // DropDownOf returns the nearest drop-down from the node upward, so equality means the node
    // itself is one; nothing inside it is listed.
    if (DropDownOf(node) == node)
    {
        m_dropDowns.push_back(node);
        return;  // its options are drawn by the list
    }
    // Every scrolling box is listed even when its content fits; ScrollBarOf decides whether a bar
    // shows.
    if (box.scrolls)
        m_scrollers.push_back(node);
    for (Node* child : node->Children())
        Collect(child);
}

void PaintControls(Document& document, ControlIndex& controls, GdiCanvas& canvas, GdiPlatform& platform,
                   const ScrollBarLook& look)
{
    // Scroll bars paint after drop-downs, so a bar that overlaps a drop-down covers it.
    for (Node* select : controls.DropDowns(document))
        PaintDropDown(document, select, canvas, platform);
    for (Node* container : controls.ScrollContainers(document))
        PaintScrollBar(document, container, canvas, look);
}

}  // namespace win32
}  // namespace html_engine
