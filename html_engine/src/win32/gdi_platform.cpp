#include "html_engine/src/win32/gdi_platform.h"

#include "html_engine/src/win32/font_registry.h"

#include <cwctype>

namespace html_engine {
namespace win32 {
namespace {

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(std::towlower(c));
    return text;
}

// A memory DC of the calling thread for measuring, with the font last selected kept selected.
class MeasuringDc
{
public:
    MeasuringDc() : dc_(CreateCompatibleDC(nullptr)) {}
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    ~MeasuringDc()
    {
        if (original_)
            SelectObject(dc_, original_);
        DeleteDC(dc_);
    }
    HDC With(HFONT font)
    {
        if (font != selected_) {
            HGDIOBJ old = SelectObject(dc_, font);
            if (!original_)
                original_ = old;
            selected_ = font;
        }
        return dc_;
    }

private:
    HDC dc_;
    HGDIOBJ original_ = nullptr;
    HFONT selected_ = nullptr;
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
    const std::wstring key = Lower(family);
    auto known = installed_.find(key);
    if (known != installed_.end())
        return known->second;
    bool found = false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, family.c_str(), LF_FACESIZE);
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &lf, FoundFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    installed_[key] = found;
    return found;
}

std::wstring GdiPlatform::FaceFor(const FontSpec& font)
{
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::wstring& family : font.families) {
        auto page = pageFonts_.find(Lower(family));
        if (page != pageFonts_.end())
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
    if (GetTextMetricsW(ThreadDc().With(Font(font)), &tm)) {
        metrics.ascent = tm.tmAscent;
        metrics.descent = tm.tmDescent;
    } else {
        metrics.ascent = (font.size * 4 + 2) / 5;
        metrics.descent = font.size - metrics.ascent;
    }
    return metrics;
}

int GdiPlatform::TextWidth(const FontSpec& font, const wchar_t* text, size_t length)
{
    if (!text || length == 0)
        return 0;
    SIZE size{};
    if (!GetTextExtentPoint32W(ThreadDc().With(Font(font)), text, int(length), &size))
        return 0;
    return size.cx;
}

void GdiPlatform::AddFont(const std::wstring& family, const uint8_t* data, size_t size)
{
    const std::wstring face = FontRegistry::Instance().LoadMemoryFont(data, size);
    if (face.empty())
        return;
    std::lock_guard<std::mutex> guard(lock_);
    pageFonts_[Lower(family)] = face;
}

std::shared_ptr<Image> GdiPlatform::DecodeImage(const uint8_t* data, size_t size)
{
    std::shared_ptr<DecodedImage> decoded = DecodedImage::Decode(data, size);
    if (!decoded)
        return nullptr;
    return std::make_shared<GdiImage>(std::move(decoded));
}

}  // namespace win32
}  // namespace html_engine
