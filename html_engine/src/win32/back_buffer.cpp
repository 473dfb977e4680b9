/*
 * Keeps one off-screen bitmap per window that only grows: Prepare reuses it while the asked size
 * fits and otherwise builds a larger one, and CopyTo moves a rectangle of it to the screen.
 */
#include "html_engine/src/win32/back_buffer.h"

namespace html_engine {
namespace win32 {

BackBuffer::~BackBuffer()
{
    Release();
}

void BackBuffer::Release()
{
    // The original bitmap goes back into the DC first, because GDI does not delete a bitmap still
    // selected into a DC.
    if (m_dc)
        SelectObject(m_dc.Get(), m_original);
    m_dc.Reset();
    m_original = nullptr;
    m_bitmap.Reset();
    m_width = m_height = 0;
}

HDC BackBuffer::Prepare(int width, int height)
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    if (m_dc && width <= m_width && height <= m_height)
        return m_dc.Get();
    Release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so its rows run like client coordinates.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_bitmap)
        return nullptr;
    m_dc.Reset(CreateCompatibleDC(nullptr));
    if (!m_dc)
    {
        m_bitmap.Reset();
        return nullptr;
    }
    m_original = SelectObject(m_dc.Get(), m_bitmap.Get());
    m_width = width;
    m_height = height;
    return m_dc.Get();
}

void BackBuffer::CopyTo(HDC target, const RECT& area) const
{
    if (!m_dc)
        return;
    // Source and target use the same coordinates, since the page is painted in client coordinates.
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, m_dc.Get(), area.left, area.top,
           SRCCOPY);
}

}  // namespace win32
}  // namespace html_engine
