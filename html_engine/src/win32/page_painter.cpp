/*
 * Paints the page window into a back buffer sized to the client area, then copies only the invalid
 * area to the screen in one step. The document is painted first, and the controls' own parts are
 * painted over it, all clipped to the area being repainted.
 */
#include "html_engine/src/win32/page_painter.h"

#include "common/win_handles.h"

#include "html_engine/src/win32/gdi_canvas.h"
#include "html_engine/src/win32/gdi_painter.h"
#include "html_engine/src/win32/gdi_platform.h"
#include "html_engine/src/win32/page_window.h"

#include <memory>

namespace html_engine {
namespace win32 {

void PagePainter::Paint(const ScrollBarLook& look)
{
    Common::PaintGuard paint(m_page.Hwnd());
    RECT client;
    GetClientRect(m_page.Hwnd(), &client);
    // If no buffer of that size can be prepared, nothing is painted.
    HDC back = m_buffer.Prepare(client.right, client.bottom);
    if (!back)
        return;
    const RECT& area = paint.Area();
    PaintInto(back, area, look);
    // Batched GDI drawing is flushed into the buffer before it is copied to the screen.
    GdiFlush();
    m_buffer.CopyTo(paint.Dc(), area);
}

void PagePainter::PaintInto(HDC dc, const RECT& area, const ScrollBarLook& look)
{
    Document* document = m_page.Doc();
    GdiCanvas canvas(dc);
    canvas.PushClip(area);
    canvas.FillRect(area, RGB(255, 255, 255));
    if (document)
    {
        document->EnsureLayout();
        // The platform is held for the whole paint, because a stop of the engine on another thread
        // may let go of the started one.
        const std::shared_ptr<GdiPlatform> platform = ProcessGdiPlatform();
        {
            std::unique_ptr<Painter> painter = MakeGdiPainter(dc, *platform);
            const Rect dirty{int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)};
            painter->PushClip(dirty);
            document->Paint(*painter, dirty);
            painter->PopClip();
        }
        // Controls are painted after the document, so they appear on top of it.
        PaintControls(*document, m_controls, canvas, *platform, look);
    }
    canvas.PopClip();
}

}  // namespace win32
}  // namespace html_engine
