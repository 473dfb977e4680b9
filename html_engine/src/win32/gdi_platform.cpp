#include "html_engine/src/win32/gdi_platform.h"

#include "common/win_handles.h"

#include "html_engine/src/api/default_platform.h"
#include "html_engine/src/base/text.h"
#include "html_engine/src/win32/font_registry.h"

namespace html_engine {
namespace win32 {
namespace {

// A memory DC for measuring, with the font last selected kept selected. It holds that font: the font is
// not deleted while selected here, and no font made later with the same handle value is taken for it.
class MeasuringDc
{
public:
    explicit MeasuringDc(HDC made) : m_dc(made) {}
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    ~MeasuringDc()
    {
        if (m_original)
            SelectObject(m_dc.Get(), m_original);
    }
    HDC With(const std::shared_ptr<const GdiFont>& font)
    {
        if (font != m_selected)
        {
            HGDIOBJ old = SelectObject(m_dc.Get(), font->Handle());
            if (!m_original)
                m_original = old;
            m_selected = font;
        }
        return m_dc.Get();
    }
    bool Made() const { return m_dc.IsValid(); }

private:
    Common::UniqueResource<Common::MemoryDcTraits> m_dc;
    HGDIOBJ m_original = nullptr;
    std::shared_ptr<const GdiFont> m_selected;
};

// Each thread that measures keeps its DC in a fiber-local slot, whose callback deletes it when the thread
// ends (and for the last thread, when the process ends), while the DC's memory is still valid. Not in a
// thread_local object: this toolchain emulates thread_local, and when a thread ends it frees the thread's
// storage before the destructors of its objects run, which would then read the DC's handle from freed
// memory, leak the DC and write into a freed heap block.
void WINAPI DeleteMeasuringDc(void* dc)
{
    delete static_cast<MeasuringDc*>(dc);
}

DWORD MeasuringDcSlot()
{
    static const DWORD slot = FlsAlloc(&DeleteMeasuringDc);
    return slot;
}

// The calling thread's measuring DC, made on its first use; one for this measurement alone when the
// process has no fiber-local slot left. A DC that could not be made is not kept: the thread's next
// measurement makes one again.
class ThreadMeasuringDc
{
public:
    explicit ThreadMeasuringDc(const std::function<HDC()>& make)
    {
        const DWORD slot = MeasuringDcSlot();
        if (slot != FLS_OUT_OF_INDEXES)
        {
            m_dc = static_cast<MeasuringDc*>(FlsGetValue(slot));
            if (m_dc)
                return;
        }
        auto made = std::make_unique<MeasuringDc>(make());
        if (made->Made() && slot != FLS_OUT_OF_INDEXES && FlsSetValue(slot, made.get()))
        {
            m_dc = made.release();
            return;
        }
        m_own = std::move(made);
        m_dc = m_own.get();
    }
    HDC With(const std::shared_ptr<const GdiFont>& font) { return m_dc->With(font); }
    bool Made() const { return m_dc->Made(); }

private:
    MeasuringDc* m_dc = nullptr;
    std::unique_ptr<MeasuringDc> m_own;
};

// The advance widths of the block of characters (code >> 8) in the font, measured on first use and kept
// with the font. Without a measuring DC they are all zero and kept in `unkept` alone, so that a later
// measurement, with a DC, finds none kept.
const AdvanceWidths& WidthsOf(const std::shared_ptr<const GdiFont>& font, unsigned block,
                              const std::function<HDC()>& makeDc, AdvanceWidths& unkept)
{
    if (const AdvanceWidths* known = font->FindWidths(block))
        return *known;
    ThreadMeasuringDc measuring(makeDc);
    if (!measuring.Made())
    {
        unkept = AdvanceWidths{};
        return unkept;
    }
    auto measured = std::make_unique<AdvanceWidths>();
    const HDC dc = measuring.With(font);
    if (!GetCharWidth32W(dc, block << 8, (block << 8) + 255, measured->widths))
    {
        for (int i = 0; i < 256; ++i)
        {
            const wchar_t one = wchar_t((block << 8) + unsigned(i));
            SIZE size{};
            GetTextExtentPoint32W(dc, &one, 1, &size);
            measured->widths[i] = size.cx;
        }
    }
    return font->KeepWidths(block, std::move(measured));
}

int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

GdiPlatform::GdiPlatform() : GdiPlatform([] { return CreateCompatibleDC(nullptr); }) {}

GdiPlatform::GdiPlatform(std::function<HDC()> makeMeasuringDc) : m_makeMeasuringDc(std::move(makeMeasuringDc)) {}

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

std::shared_ptr<const GdiFont> GdiPlatform::Font(const FontSpec& font)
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
    if (GetTextMetricsW(ThreadMeasuringDc(m_makeMeasuringDc).With(Font(font)), &tm))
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

// The sum of the characters' advance widths: what GDI measures and draws (no kerning), without a GDI
// call per piece of text, which matters for pages with many thousand lines.
int GdiPlatform::TextWidth(const FontSpec& font, const wchar_t* text, size_t length)
{
    if (!text || length == 0)
        return 0;
    const std::shared_ptr<const GdiFont> gdiFont = Font(font);
    int width = 0;
    const AdvanceWidths* block = nullptr;
    AdvanceWidths unkept;
    unsigned current = ~0u;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned high = unsigned(text[i]) >> 8;
        if (high != current)
        {
            block = &WidthsOf(gdiFont, high, m_makeMeasuringDc, unkept);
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

std::shared_ptr<GdiPlatform> ProcessGdiPlatform()
{
    if (auto platform = std::dynamic_pointer_cast<GdiPlatform>(DefaultPlatform()))
        return platform;
    // Never destroyed, like the font registry: the engine is still used from exit-time destructors.
    static const auto* fallback = new std::shared_ptr<GdiPlatform>(std::make_shared<GdiPlatform>());
    return *fallback;
}

}  // namespace win32
}  // namespace html_engine
