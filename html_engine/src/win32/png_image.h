// A decoded image (PNG through WIC) as a 32-bit premultiplied BGRA DIB section, ready for AlphaBlend.
#pragma once

#include "common/win_handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace html_engine {
namespace win32 {

class DecodedImage
{
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }
    // Premultiplied BGRA pixel at (x, y); for tests.
    uint32_t Pixel(int x, int y) const { return m_bits[size_t(y) * m_width + x]; }

    // Decodes PNG (or any format WIC knows) bytes; null when they cannot be decoded.
    static std::shared_ptr<DecodedImage> Decode(const uint8_t* data, size_t size);

private:
    int m_width = 0, m_height = 0;
    Common::GdiObject<HBITMAP> m_bitmap;
    const uint32_t* m_bits = nullptr;
};

}  // namespace win32
}  // namespace html_engine
