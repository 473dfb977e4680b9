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
    int Width() const { return width_; }
    int Height() const { return height_; }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    // Premultiplied BGRA pixel at (x, y); for tests.
    uint32_t Pixel(int x, int y) const { return bits_[size_t(y) * width_ + x]; }

    // Decodes PNG (or any format WIC knows) bytes; null when they cannot be decoded.
    static std::shared_ptr<DecodedImage> Decode(const uint8_t* data, size_t size);

private:
    int width_ = 0, height_ = 0;
    Common::GdiObject<HBITMAP> bitmap_;
    const uint32_t* bits_ = nullptr;
};

}  // namespace win32
}  // namespace html_engine
