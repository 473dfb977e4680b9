// The engine's Painter on a GDI device context (the window's back buffer).
#pragma once

#include "html_engine/src/platform/platform.h"
#include "html_engine/src/win32/gdi_platform.h"

#include <windows.h>

#include <memory>

namespace html_engine {
namespace win32 {

RECT ToRect(const Rect& r);
COLORREF ToColorRef(Color c);

// A painter that draws on `dc` with the platform's fonts; the DC's state is restored when it goes.
std::unique_ptr<Painter> MakeGdiPainter(HDC dc, GdiPlatform& platform);

}  // namespace win32
}  // namespace html_engine
