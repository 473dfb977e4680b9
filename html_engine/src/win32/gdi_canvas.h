// Drawing primitives over a GDI device context: rectangles, borders, text with a GDI font, and images
// (placed, tiled, or stretched with fixed edges), each inside a stack of clip rectangles.
#pragma once

#include "html_engine/src/base/sides.h"
#include "html_engine/src/win32/png_image.h"

#include <windows.h>

#include <string>
#include <vector>

namespace html_engine {
namespace win32 {

enum class ImageRepeat
{
    None,
    Repeat,
    RepeatX,
    RepeatY,
    Expand
};

struct ImagePlacement
{
    ImageRepeat repeat = ImageRepeat::Repeat;
    int offsetX = 0, offsetY = 0;                                  // image origin relative to the area (sprite offsets)
    int edgeLeft = 0, edgeTop = 0, edgeRight = 0, edgeBottom = 0;  // Expand: fixed edges
};

class GdiCanvas
{
public:
    explicit GdiCanvas(HDC dc);
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;
    ~GdiCanvas();

    HDC Dc() const { return m_dc; }
    // Sets the DC's clip to the current clip: call before drawing on Dc() directly.
    void Prepare();

    // Clip stack: each push intersects with the current clip.
    void PushClip(const RECT& area);
    void PopClip();
    const RECT& Clip() const { return m_clips.back(); }
    bool Visible(const RECT& area) const;

    void FillRect(const RECT& area, COLORREF colour);
    // Borders of a border box with per-side widths and colours (solid), drawn left, top, right, bottom.
    void Borders(const RECT& box, const Sides<int>& widths, const Sides<COLORREF>& colours);
    // Text with its top-left at (x, y) of the font's cell.
    void Text(int x, int y, const std::wstring& text, HFONT font, COLORREF colour);
    // An image into an area (clipped to it).
    void Image(const DecodedImage& image, const RECT& area, const ImagePlacement& placement);

private:
    void ApplyClip();  // makes the DC's clip region the top of the stack, when it is not already
    // The part `from` of the image selected into `source`, drawn onto `to` with its alpha.
    void Blend(HDC source, const RECT& from, const RECT& to);
    void Tile(HDC source, const DecodedImage& image, const RECT& area, const ImagePlacement& placement);
    void Stretch(HDC source, const DecodedImage& image, const RECT& area, const ImagePlacement& placement);

    HDC m_dc;
    int m_savedState;
    std::vector<RECT> m_clips;
    RECT m_applied{};  // the clip the DC has now; set lazily, right before a GDI call draws
    bool m_hasApplied = false;
};

}  // namespace win32
}  // namespace html_engine
