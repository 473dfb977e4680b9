// windows.h maps DrawText to DrawTextW; the engine's Painter::DrawText is its own operation, so this file
// sees the Painter declaration without the macro.
#include <windows.h>
#ifdef DrawText
#undef DrawText
#endif

#include "html_engine/src/win32/gdi_painter.h"

#include "common/win_handles.h"
#include "html_engine/src/win32/gdi_canvas.h"

namespace html_engine {
namespace win32 {
namespace {

class GdiPainter : public Painter
{
public:
    GdiPainter(HDC dc, GdiPlatform& platform) : m_canvas(dc), m_platform(platform) {}

    void FillRect(const Rect& rect, Color color) override
    {
        if (color.Visible())
            m_canvas.FillRect(ToRect(rect), ToColorRef(color));
    }

    void DrawText(int x, int y, const FontSpec& font, Color color, const wchar_t* text, size_t length) override
    {
        if (!color.Visible() || !text || length == 0)
            return;
        // Most lines of a long list lie outside the area being painted: skip them before any GDI call.
        const RECT& clip = m_canvas.Clip();
        if (y >= clip.bottom || y + 2 * font.size <= clip.top || x >= clip.right)
            return;
        m_canvas.Text(x, y, std::wstring(text, length), m_platform.Font(font)->Handle(), ToColorRef(color));
    }

    void DrawImage(const Image& image, const Rect& source, const Rect& destination) override
    {
        const GdiImage* gdi = dynamic_cast<const GdiImage*>(&image);
        if (!gdi || source.w <= 0 || source.h <= 0 || !m_canvas.Visible(ToRect(destination)))
            return;
        m_canvas.Prepare();
        Common::MemoryDc dc(m_canvas.Dc());
        Common::SelectGuard select(dc.Get(), gdi->Decoded().Bitmap());
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(m_canvas.Dc(), destination.x, destination.y, destination.w, destination.h, dc.Get(), source.x,
                      source.y, source.w, source.h, blend);
    }

    void PushClip(const Rect& rect) override { m_canvas.PushClip(ToRect(rect)); }
    void PopClip() override { m_canvas.PopClip(); }

private:
    GdiCanvas m_canvas;
    GdiPlatform& m_platform;
};

}  // namespace

RECT ToRect(const Rect& r)
{
    return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

COLORREF ToColorRef(Color c)
{
    return RGB(c.r, c.g, c.b);
}

std::unique_ptr<Painter> MakeGdiPainter(HDC dc, GdiPlatform& platform)
{
    return std::make_unique<GdiPainter>(dc, platform);
}

}  // namespace win32
}  // namespace html_engine
