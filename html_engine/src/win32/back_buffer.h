// A window's back buffer: a 32-bit DIB section with a memory DC, grown to the client size, into which the
// page is painted before the dirty area is copied to the screen in one BitBlt.
#pragma once

#include "common/win_handles.h"

#include <windows.h>

namespace html_engine {
namespace win32 {

class BackBuffer
{
public:
    BackBuffer() = default;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer();

    // The DC to paint into, at least width x height; null when it cannot be made.
    HDC Prepare(int width, int height);
    void CopyTo(HDC target, const RECT& area) const;

private:
    void Release();

    Common::GdiObject<HBITMAP> m_bitmap;
    Common::UniqueResource<Common::MemoryDcTraits> m_dc;
    HGDIOBJ m_original = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace win32
}  // namespace html_engine
