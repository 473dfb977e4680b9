#include "html_engine/src/win32/gdi_platform.h"

#include "common/win_handles.h"

#include "html_engine/src/api/default_platform.h"
#include "html_engine/src/base/text.h"
#include "html_engine/src/win32/font_registry.h"

namespace html_engine {
namespace win32 {
namespace {

// A memory DC of the calling thread for measuring, with the font last selected kept selected.
class MeasuringDc
{
public:
    MeasuringDc() = default;
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    ~MeasuringDc()
    {
        if (m_original)
            SelectObject(m_dc.Get(), m_original);
    }
    HDC With(HFONT font)
    {
        if (font != m_selected)
        {
            HGDIOBJ old = SelectObject(m_dc.Get(), font);
            if (!m_original)
                m_original = old;
            m_selected = font;
        }
        return m_dc.Get();
    }

private:
    Common::MemoryDc m_dc;
    HGDIOBJ m_original = nullptr;
    HFONT m_selected = nullptr;
};

MeasuringDc& ThreadDc()
{
    thread_local MeasuringDc dc;
    return dc;
}

int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

bool GdiPlatform::Installed(const std::wstring& family)
{
    const std::wstring key = AsciiLower(family);
    auto known = m_installed.find(key);
    if (known != m_installed.end())
        return known->second;
    bool found = false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, family.c_str(), LF_FACESIZE);
    const Common::WindowDc screen(nullptr);
    EnumFontFamiliesExW(screen.Get(), &lf, FoundFamily, reinterpret_cast<LPARAM>(&found), 0);
    m_installed[key] = found;
    return found;
}

std::wstring GdiPlatform::FaceFor(const FontSpec& font)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::wstring& family : font.families)
    {
        auto page = m_pageFonts.find(AsciiLower(family));
        if (page != m_pageFonts.end())
            return page->second;
        if (Installed(family))
            return family;
    }
    return font.families.empty() ? std::wstring(L"Tahoma") : font.families.front();
}

HFONT GdiPlatform::Font(const FontSpec& font)
{
    FontKey key;
    key.face = FaceFor(font);
    key.pixelSize = font.size;
    key.weight = font.weight;
    key.italic = font.italic;
    return FontRegistry::Instance().Font(key);
}

FontMetrics GdiPlatform::Metrics(const FontSpec& font)
{
    TEXTMETRICW tm{};
    FontMetrics metrics;
    if (GetTextMetricsW(ThreadDc().With(Font(font)), &tm))
    {
        metrics.ascent = tm.tmAscent;
        metrics.descent = tm.tmDescent;
    }
    else
    {
        metrics.ascent = (font.size * 4 + 2) / 5;
        metrics.descent = font.size - metrics.ascent;
    }
    return metrics;
}

const GdiPlatform::WidthBlock& GdiPlatform::Widths(HFONT font, wchar_t c)
{
    const unsigned block = unsigned(c) >> 8;
    std::lock_guard<std::mutex> guard(m_widthsLock);
    std::unique_ptr<WidthBlock>& slot = m_widths[std::make_pair(font, block)];
    if (!slot)
    {
        slot = std::make_unique<WidthBlock>();
        HDC dc = ThreadDc().With(font);
        if (!GetCharWidth32W(dc, block << 8, (block << 8) + 255, slot->widths))
        {
            for (int i = 0; i < 256; ++i)
            {
                const wchar_t one = wchar_t((block << 8) + unsigned(i));
                SIZE size{};
                GetTextExtentPoint32W(dc, &one, 1, &size);
                slot->widths[i] = size.cx;
            }
        }
    }
    return *slot;
}

// The sum of the characters' advance widths: what GDI measures and draws (no kerning), without a GDI
// call per piece of text, which matters for pages with many thousand lines.
int GdiPlatform::TextWidth(const FontSpec& font, const wchar_t* text, size_t length)
{
    if (!text || length == 0)
        return 0;
    HFONT gdiFont = Font(font);
    int width = 0;
    const WidthBlock* block = nullptr;
    unsigned current = ~0u;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned high = unsigned(text[i]) >> 8;
        if (high != current)
        {
            block = &Widths(gdiFont, text[i]);
            current = high;
        }
        width += block->widths[unsigned(text[i]) & 0xFF];
    }
    return width;
}

void GdiPlatform::AddFont(const std::wstring& family, const uint8_t* data, size_t size)
{
    const std::wstring face = FontRegistry::Instance().LoadMemoryFont(data, size);
    if (face.empty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_pageFonts[AsciiLower(family)] = face;
}

std::shared_ptr<Image> GdiPlatform::DecodeImage(const uint8_t* data, size_t size)
{
    std::shared_ptr<DecodedImage> decoded = DecodedImage::Decode(data, size);
    if (!decoded)
        return nullptr;
    return std::make_shared<GdiImage>(std::move(decoded));
}

GdiPlatform& ProcessGdiPlatform()
{
    static GdiPlatform fallback;
    auto platform = std::dynamic_pointer_cast<GdiPlatform>(DefaultPlatform());
    return platform ? *platform : fallback;
}

}  // namespace win32
}  // namespace html_engine
