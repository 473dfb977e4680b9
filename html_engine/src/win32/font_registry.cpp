/*
 * Keeps process-wide font state behind one mutex: memory fonts installed from font bytes, matched
 * by exact content, and GDI fonts made once per key and handed out as shared owners. Each GdiFont
 * also holds advance widths per block of characters under its own lock, so measuring threads fill
 * them without the registry's lock. Clear empties both collections at once, yet each font lives on
 * until its last holder lets go.
 */
#include "html_engine/src/win32/font_registry.h"

#include "html_engine/src/win32/font_name.h"

#include <cstring>

namespace html_engine {
namespace win32 {

// A stock font leaves m_owned empty, so nothing deletes it; m_handle serves drawing either way.
GdiFont::GdiFont(HFONT font, bool owned) : m_owned(owned ? font : nullptr), m_handle(font) {}

const AdvanceWidths* GdiFont::FindWidths(unsigned block) const
{
    std::lock_guard<std::mutex> guard(m_widthsLock);
    auto found = m_widths.find(block);
    return found == m_widths.end() ? nullptr : found->second.get();
}

const AdvanceWidths& GdiFont::KeepWidths(unsigned block, std::unique_ptr<AdvanceWidths> widths) const
{
    std::lock_guard<std::mutex> guard(m_widthsLock);
    // operator[] makes an empty slot on first use; when another thread kept widths first, the new
    // ones are dropped and the kept ones answered, so every caller of a block sees one array.
    // Entries are never erased and map nodes never move, so the returned reference stays valid as
    // long as the font does.
    std::unique_ptr<AdvanceWidths>& slot = m_widths[block];
    if (!slot)
        slot = std::move(widths);
    return *slot;
}

FontRegistry& FontRegistry::Instance()
{
    // Never destroyed, like the started instances: stopping the engine at process exit still reaches it.
    static FontRegistry* registry = new FontRegistry;
    return *registry;
}

std::wstring FontRegistry::LoadMemoryFont(const uint8_t* data, size_t size)
{
    // The upper bound keeps the DWORD cast for AddFontMemResourceEx exact.
    if (!data || size == 0 || size > 0x7FFFFFFF)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    for (const LoadedFont& font : m_loaded)
    {
        // Identical bytes answer the first load's family, with no second install.
        if (font.bytes.size() == size && std::memcmp(font.bytes.data(), data, size) == 0)
            return font.family;
    }
    LoadedFont font;
    // The name is read before anything is copied or installed, so bytes that are not a font cost
    // no allocation.
    font.family = FontFamilyName(data, size);
    if (font.family.empty())
        return {};
    font.bytes.assign(data, data + size);
    DWORD installed = 0;
    font.handle.Reset(AddFontMemResourceEx(font.bytes.data(), DWORD(size), nullptr, &installed));
    // A refused install records nothing, so the same bytes are tried again on a later call.
    if (!font.handle || installed == 0)
        return {};
    m_loaded.push_back(std::move(font));
    return m_loaded.back().family;
}

std::shared_ptr<const GdiFont> FontRegistry::Font(const FontKey& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    LOGFONTW lf{};
    // For example pixelSize 16 gives -16; a size of 0 or below falls back to -14.
    lf.lfHeight = -(key.pixelSize > 0 ? key.pixelSize : 14);  // character height in pixels
    lf.lfWeight = key.weight;
    lf.lfItalic = key.italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, key.face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    // The stock fallback is not stored, so the next call for this key tries CreateFontIndirectW
    // again.
    if (!font)
        return std::make_shared<const GdiFont>(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), false);
    auto made = std::make_shared<const GdiFont>(font, true);
    m_fonts.emplace(key, made);
    return made;
}

void FontRegistry::Clear()
{
    // Let go of outside the lock, the fonts before the memory fonts they may be made from.
    std::vector<LoadedFont> loaded;
    std::map<FontKey, std::shared_ptr<const GdiFont>> fonts;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Swapping under the lock empties the registry at once; the locals die on return, outside
        // the lock, and because they are destroyed in reverse order of declaration, `fonts` goes
        // before `loaded`.
        fonts.swap(m_fonts);
        loaded.swap(m_loaded);
    }
}

}  // namespace win32
}  // namespace html_engine
