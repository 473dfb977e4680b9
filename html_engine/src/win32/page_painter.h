// The page window's painting: the document, then the parts of its controls that are not boxes of the
// document (drop-down captions and buttons, scroll bars), into a back buffer from which a paint copies its
// area to the screen at once.
#pragma once

#include "html_engine/src/win32/back_buffer.h"
#include "html_engine/src/win32/control_painter.h"

#include <windows.h>

namespace html_engine {
namespace win32 {

class PageWindow;

class PagePainter
{
public:
    explicit PagePainter(const PageWindow& page) : m_page(page) {}
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Answers WM_PAINT.
    void Paint(const ScrollBarLook& look);
    // The page's controls are looked for anew: the window is being destroyed.
    void Forget() { m_controls.Forget(); }

private:
    // Paints the page (white where there is none) into a device context, within `area`.
    void PaintInto(HDC dc, const RECT& area, const ScrollBarLook& look);

    const PageWindow& m_page;
    BackBuffer m_buffer;
    ControlIndex m_controls;
};

}  // namespace win32
}  // namespace html_engine
