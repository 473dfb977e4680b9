/*
 * GdiCanvas saves the DC state when made and restores it when it goes, and keeps a stack of clip
 * rectangles whose bottom is the DC's clip box at creation. Pushes intersect with the top; each
 * drawing call first tests the area against the top, then ApplyClip sets the DC's region only when
 * it differs from the one last set. Images are selected into a memory DC and alpha-blended once,
 * tiled from the first tile that reaches the clip, or cut into nine parts with fixed edges.
 */
#include "html_engine/src/win32/gdi_canvas.h"

#include "common/win_handles.h"

#include <algorithm>

namespace html_engine {
namespace win32 {
namespace {

RECT Intersect(const RECT& one, const RECT& other)
{
    // Without overlap the result collapses to zero size: {0,0,10,10} and {20,0,30,10} give left 20
    // and right 10, so right becomes 20 and Empty reports it.
    RECT overlap{std::max(one.left, other.left), std::max(one.top, other.top), std::min(one.right, other.right),
                 std::min(one.bottom, other.bottom)};
    if (overlap.right < overlap.left)
        overlap.right = overlap.left;
    if (overlap.bottom < overlap.top)
        overlap.bottom = overlap.top;
    return overlap;
}

bool Empty(const RECT& area)
{
    return area.right <= area.left || area.bottom <= area.top;
}

// Where the tiles of a length `size` placed at `origin` and repeated both ways start first, for the one
// that reaches past `clipStart`.
int FirstTile(int origin, int size, int clipStart)
{
    // Expects a positive size. Example: origin 10, size 4, clipStart 3: the first loop steps 10,
    // 6, 2; the second stops since 2 + 4 > 3, so the tile [2, 6) covers the clip start.
    while (origin > clipStart)
        origin -= size;
    while (origin + size <= clipStart)
        origin += size;
    return origin;
}

// One axis of an image stretched with fixed edges: the near edge, the middle and the far edge, each a
// start and a length. The edges keep their length as far as the whole has room for them.
struct ThreeSpans
{
    int start[3];
    int length[3];
};

ThreeSpans SplitSpan(int start, int length, int nearEdge, int farEdge)
{
    // Example: length 10, near edge 4, far edge 8 give near 4, far min(8, 6) = 6 and middle 0,
    // starting at 0, 4 and 4.
    const int nearLength = std::min(nearEdge, length);
    const int farLength = std::min(farEdge, length - nearLength);
    return ThreeSpans{{start, start + nearLength, start + length - farLength},
                      {nearLength, length - nearLength - farLength, farLength}};
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc) : m_dc(dc), m_savedState(SaveDC(dc))
{
    // When the clip box cannot be read or is empty, the bottom clip is this very large rectangle.
    RECT all{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
    RECT box{};
    const int kind = GetClipBox(dc, &box);
    if (kind != ERROR && kind != NULLREGION)
        all = box;
    // PopClip never removes this bottom entry, so back() always has an element.
    m_clips.push_back(all);
    // Transparent mode draws only the glyphs; TA_NOUPDATECP leaves the current position unused, so
    // each Text call places its text at its own (x, y).
    SetBkMode(m_dc, TRANSPARENT);
    SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

void GdiCanvas::Prepare()
{
    ApplyClip();
}

GdiCanvas::~GdiCanvas()
{
    // Undoes the clip region, background mode and text alignment set since SaveDC.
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
    // An extra pop stops at the bottom entry.
    if (m_clips.size() > 1)
        m_clips.pop_back();
}

void GdiCanvas::ApplyClip()
{
    const RECT& clip = m_clips.back();
    if (m_hasApplied && EqualRect(&clip, &m_applied))
        return;
    Common::GdiObject<HRGN> region(CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom));
    // SelectClipRgn takes a copy of the region, so the local one may be deleted when it leaves
    // scope.
    SelectClipRgn(m_dc, region.Get());
    m_applied = clip;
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
    // The DC brush takes its colour from SetDCBrushColor, so no brush is made per fill.
    SetDCBrushColor(m_dc, colour);
    ::FillRect(m_dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::Borders(const RECT& box, const Sides<int>& widths, const Sides<COLORREF>& colours)
{
    // The strips overlap at the corners and each later side paints over them: top wins the
    // top-left corner, right the top-right, bottom both lower corners.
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

void GdiCanvas::Blend(HDC source, const RECT& from, const RECT& to)
{
    const int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    const int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    // Zero or negative sizes and areas outside the clip return before any GDI call.
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0 || !Visible(to))
        return;
    ApplyClip();
    // AC_SRC_ALPHA has GDI use the bitmap's per-pixel alpha, which AlphaBlend takes as
    // premultiplied.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(m_dc, to.left, to.top, toWidth, toHeight, source, from.left, from.top, fromWidth, fromHeight, blend);
}

void GdiCanvas::Image(const DecodedImage& image, const RECT& area, const ImagePlacement& placement)
{
    if (!Visible(area))
        return;
    // The guard is declared after the DC, so it is destroyed first and the bitmap is deselected
    // before the memory DC is deleted.
    Common::MemoryDc source(m_dc);
    Common::SelectGuard select(source.Get(), image.Bitmap());
    // Pushed so tiles and stretched parts end at the area; popped after the switch.
    PushClip(area);
    switch (placement.repeat)
    {
    case ImageRepeat::None: {
        const RECT whole{0, 0, image.Width(), image.Height()};
        RECT to = whole;
        // For example an area at (100, 50) with offsets (-16, 0) draws the image whole at (84,
        // 50), clipped to the area.
        OffsetRect(&to, area.left + placement.offsetX, area.top + placement.offsetY);
        Blend(source.Get(), whole, to);
        break;
    }
    case ImageRepeat::Repeat:
    case ImageRepeat::RepeatX:
    case ImageRepeat::RepeatY:
        Tile(source.Get(), image, area, placement);
        break;
    case ImageRepeat::Expand:
        Stretch(source.Get(), image, area, placement);
        break;
    }
    PopClip();
}

void GdiCanvas::Tile(HDC source, const DecodedImage& image, const RECT& area, const ImagePlacement& placement)
{
    const int width = image.Width(), height = image.Height();
    // Repeat tiles both ways, RepeatX only across, RepeatY only down.
    const bool tileX = placement.repeat != ImageRepeat::RepeatY, tileY = placement.repeat != ImageRepeat::RepeatX;
    const RECT& clip = Clip();
    int startX = area.left + placement.offsetX, startY = area.top + placement.offsetY;
    if (tileX)
        startX = FirstTile(startX, width, clip.left);
    if (tileY)
        startY = FirstTile(startY, height, clip.top);
    // On an axis that does not tile, end is start + 1, so its loop runs exactly once.
    const int endX = tileX ? int(clip.right) : startX + 1, endY = tileY ? int(clip.bottom) : startY + 1;
    const RECT whole{0, 0, width, height};
    for (int y = startY; y < endY; y += height)
    {
        for (int x = startX; x < endX; x += width)
            Blend(source, whole, RECT{x, y, x + width, y + height});
    }
}

void GdiCanvas::Stretch(HDC source, const DecodedImage& image, const RECT& area, const ImagePlacement& placement)
{
    // Nine parts: the corners keep their size, the edges stretch along, the middle both ways.
    const ThreeSpans fromX = SplitSpan(0, image.Width(), placement.edgeLeft, placement.edgeRight);
    const ThreeSpans fromY = SplitSpan(0, image.Height(), placement.edgeTop, placement.edgeBottom);
    // The destination edges take the clamped image edges: an image 30 wide with edges 10 and 10
    // into an area 100 wide gives 10, 80 and 10; a narrower area shortens the far edge first.
    const ThreeSpans toX = SplitSpan(area.left, area.right - area.left, fromX.length[0], fromX.length[2]);
    const ThreeSpans toY = SplitSpan(area.top, area.bottom - area.top, fromY.length[0], fromY.length[2]);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const RECT from{fromX.start[column], fromY.start[row], fromX.start[column] + fromX.length[column],
                            fromY.start[row] + fromY.length[row]};
            const RECT to{toX.start[column], toY.start[row], toX.start[column] + toX.length[column],
                          toY.start[row] + toY.length[row]};
            // Parts of zero length, such as the middle when the edges fill the whole, are skipped
            // by Blend.
            Blend(source, from, to);
        }
    }
}

}  // namespace win32
}  // namespace html_engine
