// The engine's platform on Windows: GDI text metrics with the page fonts, and PNG images through WIC.
// One instance serves every window on every thread: the font maps are locked, the fonts and their
// measured widths are the font registry's (font_registry.h), and measuring uses a device context of the
// calling thread.
#pragma once

#include "html_engine/src/platform/platform.h"
#include "html_engine/src/win32/font_registry.h"
#include "html_engine/src/win32/png_image.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace html_engine {
namespace win32 {

// An image of the document, decoded by WIC.
class GdiImage : public Image
{
public:
    explicit GdiImage(std::shared_ptr<DecodedImage> decoded) : m_decoded(std::move(decoded)) {}
    int Width() const override { return m_decoded->Width(); }
    int Height() const override { return m_decoded->Height(); }
    const DecodedImage& Decoded() const { return *m_decoded; }

private:
    std::shared_ptr<DecodedImage> m_decoded;
};

class GdiPlatform : public Platform
{
public:
    GdiPlatform();
    // Measures with the memory DCs that makeMeasuringDc makes (null: none could be made). Each thread
    // keeps the first DC made for it, by whichever platform made it; one that could not be made is not kept.
    explicit GdiPlatform(std::function<HDC()> makeMeasuringDc);

    FontMetrics Metrics(const FontSpec& font) override;
    int TextWidth(const FontSpec& font, const wchar_t* text, size_t length) override;
    void AddFont(const std::wstring& family, const uint8_t* data, size_t size) override;
    std::shared_ptr<Image> DecodeImage(const uint8_t* data, size_t size) override;

    // The GDI font for a font description: the first family that is a page font or an installed
    // font, else the first family by name (GDI substitutes). Hold it for as long as its handle is used.
    std::shared_ptr<const GdiFont> Font(const FontSpec& font);

private:
    std::wstring FaceFor(const FontSpec& font);
    // Writes m_installed: the caller holds m_lock.
    bool Installed(const std::wstring& family);

    std::mutex m_lock;                                 // guards the two maps
    std::map<std::wstring, std::wstring> m_pageFonts;  // lower-case CSS family -> GDI face
    std::map<std::wstring, bool> m_installed;          // lower-case family -> known to GDI
    const std::function<HDC()> m_makeMeasuringDc;
};

// The GDI platform the engine started with (api/default_platform.h); one of this module's own when the
// engine was not started, so that a page can be painted all the same. Held by the caller for as long as
// it uses it: a stop of the engine on another thread lets go of the started one.
std::shared_ptr<GdiPlatform> ProcessGdiPlatform();

}  // namespace win32
}  // namespace html_engine
