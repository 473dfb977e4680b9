// The engine's one seam to the platform: fonts, text measurement, image decoding and drawing, and the
// value types they take (rectangles, colours, font descriptions).
//
// The window half implements Platform (GDI metrics, AddFontMemResourceEx fonts, WIC images) and Painter
// (GDI drawing on an HDC), and makes its platform the one new pages use at engine start
// (api/default_platform.h). Everything here is in pixels; coordinates of Painter calls are window client
// coordinates (scrolling already applied). Layout calls only TextWidth/Metrics; it never draws. Without
// the window half's platform, pages use FixedMetricsPlatform (platform/fixed_metrics.h: fixed character
// widths), as the tests do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace html_engine {

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Color
{
    uint8_t r = 0, g = 0, b = 0, a = 0;  // a = 0: transparent (nothing drawn)
    bool Visible() const { return a != 0; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct FontSpec
{
    std::vector<std::wstring> families;  // as listed in font-family, first choice first, unquoted
    int size = 16;                       // pixels (em height)
    int weight = 400;                    // 100..900 (bold 700)
    bool italic = false;
    bool operator==(const FontSpec& o) const
    {
        return families == o.families && size == o.size && weight == o.weight && italic == o.italic;
    }
};

struct FontMetrics
{
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};

// A decoded image, owned by the document that loaded it.
class Image
{
public:
    virtual ~Image() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class Platform
{
public:
    virtual ~Platform() = default;
    virtual FontMetrics Metrics(const FontSpec& font) = 0;
    virtual int TextWidth(const FontSpec& font, const wchar_t* text, size_t length) = 0;
    // Font bytes of an @font-face family, handed over once per document load (the bytes are copied
    // by the caller's storage only for the duration of the call: keep what you need).
    virtual void AddFont(const std::wstring& family, const uint8_t* data, size_t size) = 0;
    // Decodes image bytes; null when they are not an image.
    virtual std::shared_ptr<Image> DecodeImage(const uint8_t* data, size_t size) = 0;
};

// Drawing, called by painting (layout/paint.h) in painting order (backgrounds, borders, images, text,
// children).
class Painter
{
public:
    virtual ~Painter() = default;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Draws text with its top-left corner at (x, y) (y = top of the font's ascent).
    virtual void DrawText(int x, int y, const FontSpec& font, Color color, const wchar_t* text, size_t length) = 0;
    // Draws the source rectangle of an image stretched to the destination rectangle.
    virtual void DrawImage(const Image& image, const Rect& source, const Rect& destination) = 0;
    // Clipping: every call draws inside the intersection of the pushed rectangles.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
};

}  // namespace html_engine
