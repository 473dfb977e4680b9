#include "html_engine/src/win32/font_registry.h"

#include "html_engine/src/win32/font_name.h"

#include <cstring>

namespace html_engine {
namespace win32 {

FontRegistry& FontRegistry::Instance()
{
    // Never destroyed, like the started instances: stopping the engine at process exit still reaches it.
    static FontRegistry* registry = new FontRegistry;
    return *registry;
}

std::wstring FontRegistry::LoadMemoryFont(const uint8_t* data, size_t size)
{
    if (!data || size == 0 || size > 0x7FFFFFFF)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    for (const LoadedFont& font : m_loaded)
    {
        if (font.bytes.size() == size && std::memcmp(font.bytes.data(), data, size) == 0)
            return font.family;
    }
    LoadedFont font;
    font.family = FontFamilyName(data, size);
    if (font.family.empty())
        return {};
    font.bytes.assign(data, data + size);
    DWORD installed = 0;
    font.handle.Reset(AddFontMemResourceEx(font.bytes.data(), DWORD(size), nullptr, &installed));
    if (!font.handle || installed == 0)
        return {};
    m_loaded.push_back(std::move(font));
    return m_loaded.back().family;
}

HFONT FontRegistry::Font(const FontKey& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second.Get();
    LOGFONTW lf{};
    lf.lfHeight = -(key.pixelSize > 0 ? key.pixelSize : 14);  // character height in pixels
    lf.lfWeight = key.weight;
    lf.lfItalic = key.italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, key.face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    if (!font)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_fonts.emplace(key, Common::GdiObject<HFONT>(font));
    return font;
}

void FontRegistry::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fonts.clear();
    m_loaded.clear();
}

}  // namespace win32
}  // namespace html_engine
