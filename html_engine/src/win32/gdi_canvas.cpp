#include "html_engine/src/win32/gdi_canvas.h"

#include "common/win_handles.h"

#include <algorithm>

namespace html_engine {
namespace win32 {
namespace {

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc) : m_dc(dc), m_savedState(SaveDC(dc))
{
    RECT all{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    RECT box{};
    const int kind = GetClipBox(dc, &box);
    if (kind != ERROR && kind != NULLREGION)
        all = box;
    m_clips.push_back(all);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void GdiCanvas::Prepare()
{
    ApplyClip();
}

GdiCanvas::~GdiCanvas()
{
    RestoreDC(m_dc, m_savedState);
}

// Pushing and popping only keep the stack: most pushed clips (one per line of a long list) never see a
// drawing call, so the DC's region is set only when something is drawn.
void GdiCanvas::PushClip(const RECT& area)
{
    m_clips.push_back(Intersect(m_clips.back(), area));
}

void GdiCanvas::PopClip()
{
    if (m_clips.size() > 1)
        m_clips.pop_back();
}

void GdiCanvas::ApplyClip()
{
    const RECT& c = m_clips.back();
    if (m_hasApplied && EqualRect(&c, &m_applied))
        return;
    Common::GdiObject<HRGN> region(CreateRectRgn(c.left, c.top, c.right, c.bottom));
    SelectClipRgn(m_dc, region.Get());
    m_applied = c;
    m_hasApplied = true;
}

bool GdiCanvas::Visible(const RECT& area) const
{
    return !Empty(Intersect(m_clips.back(), area));
}

void GdiCanvas::FillRect(const RECT& area, COLORREF colour)
{
    if (!Visible(area))
        return;
    ApplyClip();
    SetDCBrushColor(m_dc, colour);
    ::FillRect(m_dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::Borders(const RECT& box, const Sides<int>& widths, const Sides<COLORREF>& colours)
{
    const Sides<RECT> strips{
        {box.left, box.top, box.right, box.top + widths.top},
        {box.right - widths.right, box.top, box.right, box.bottom},
        {box.left, box.bottom - widths.bottom, box.right, box.bottom},
        {box.left, box.top, box.left + widths.left, box.bottom},
    };
    for (Side side : {Side::Left, Side::Top, Side::Right, Side::Bottom})
    {
        if (widths[side] > 0)
            FillRect(strips[side], colours[side]);
    }
}

void GdiCanvas::Text(int x, int y, const std::wstring& text, HFONT font, COLORREF colour)
{
    if (text.empty())
        return;
    ApplyClip();
    Common::SelectGuard select(m_dc, font);
    SetTextColor(m_dc, colour);
    ExtTextOutW(m_dc, x, y, 0, nullptr, text.c_str(), UINT(text.size()), nullptr);
}

void GdiCanvas::Blend(const DecodedImage& image, HDC source, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                      int dh)
{
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    RECT target{dx, dy, dx + dw, dy + dh};
    if (!Visible(target))
        return;
    ApplyClip();
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(m_dc, dx, dy, dw, dh, source, sx, sy, sw, sh, blend);
}

void GdiCanvas::Image(const DecodedImage& image, const RECT& area, const ImagePlacement& p)
{
    if (!Visible(area))
        return;
    Common::MemoryDc source(m_dc);
    Common::SelectGuard select(source.Get(), image.Bitmap());
    const int w = image.Width(), h = image.Height();
    PushClip(area);
    switch (p.repeat)
    {
    case ImageRepeat::None:
        Blend(image, source.Get(), 0, 0, w, h, area.left + p.offsetX, area.top + p.offsetY, w, h);
        break;
    case ImageRepeat::Repeat:
    case ImageRepeat::RepeatX:
    case ImageRepeat::RepeatY: {
        const bool tileX = p.repeat != ImageRepeat::RepeatY, tileY = p.repeat != ImageRepeat::RepeatX;
        const RECT& clip = Clip();
        int startX = area.left + p.offsetX, startY = area.top + p.offsetY;
        if (tileX)
        {
            while (startX > clip.left)
                startX -= w;
            while (startX + w <= clip.left)
                startX += w;
        }
        if (tileY)
        {
            while (startY > clip.top)
                startY -= h;
            while (startY + h <= clip.top)
                startY += h;
        }
        for (int y = startY; y < (tileY ? int(clip.bottom) : startY + 1); y += h)
        {
            for (int x = startX; x < (tileX ? int(clip.right) : startX + 1); x += w)
                Blend(image, source.Get(), 0, 0, w, h, x, y, w, h);
        }
        break;
    }
    case ImageRepeat::Expand: {
        // Nine parts: the corners keep their size, the edges stretch along, the middle both ways.
        const int l = std::min(p.edgeLeft, w), r = std::min(p.edgeRight, w - l);
        const int t = std::min(p.edgeTop, h), b = std::min(p.edgeBottom, h - t);
        const int aw = area.right - area.left, ah = area.bottom - area.top;
        const int dl = std::min(l, aw), dr = std::min(r, aw - dl), dt = std::min(t, ah), db = std::min(b, ah - dt);
        const int sx[3] = {0, l, w - r}, sw[3] = {l, w - l - r, r};
        const int sy[3] = {0, t, h - b}, sh[3] = {t, h - t - b, b};
        const int dx[3] = {int(area.left), int(area.left) + dl, int(area.right) - dr};
        const int dw[3] = {dl, aw - dl - dr, dr};
        const int dy[3] = {int(area.top), int(area.top) + dt, int(area.bottom) - db};
        const int dh[3] = {dt, ah - dt - db, db};
        for (int row = 0; row < 3; ++row)
        {
            for (int col = 0; col < 3; ++col)
                Blend(image, source.Get(), sx[col], sy[row], sw[col], sh[row], dx[col], dy[row], dw[col], dh[row]);
        }
        break;
    }
    }
    PopClip();
}

}  // namespace win32
}  // namespace html_engine
