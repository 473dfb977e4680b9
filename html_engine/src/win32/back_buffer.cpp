#include "html_engine/src/win32/back_buffer.h"

namespace html_engine {
namespace win32 {

BackBuffer::~BackBuffer()
{
    Release();
}

void BackBuffer::Release()
{
    if (dc_)
        SelectObject(dc_.Get(), original_);
    dc_.Reset();
    original_ = nullptr;
    bitmap_.Reset();
    width_ = height_ = 0;
}

HDC BackBuffer::Prepare(int width, int height)
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    if (dc_ && width <= width_ && height <= height_)
        return dc_.Get();
    Release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_)
        return nullptr;
    dc_.Reset(CreateCompatibleDC(nullptr));
    if (!dc_) {
        bitmap_.Reset();
        return nullptr;
    }
    original_ = SelectObject(dc_.Get(), bitmap_.Get());
    width_ = width;
    height_ = height;
    return dc_.Get();
}

void BackBuffer::CopyTo(HDC target, const RECT& area) const
{
    if (!dc_)
        return;
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc_.Get(), area.left, area.top,
           SRCCOPY);
}

}  // namespace win32
}  // namespace html_engine
