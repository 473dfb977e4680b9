// The page fonts: @font-face bytes loaded into the process with AddFontMemResourceEx, and the GDI fonts
// made for (face, size, weight, italic). Process-wide and shared by every window on every thread, so
// every operation takes the registry's lock.
#pragma once

#include "common/win_handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace html_engine {
namespace win32 {

struct FontKey
{
    std::wstring face;  // GDI face name
    int pixelSize = 14;
    int weight = FW_NORMAL;
    bool italic = false;
    bool operator<(const FontKey& o) const
    {
        return std::tie(face, pixelSize, weight, italic) < std::tie(o.face, o.pixelSize, o.weight, o.italic);
    }
};

// Advance widths of one block of 256 characters of one font.
struct AdvanceWidths
{
    int widths[256];
};

// A GDI font of the registry with the advance widths measured with it. It is shared: the registry holds
// it until Clear, and whoever measures or draws with it holds it meanwhile, so that a stop of the engine
// on another thread never deletes a font that a device context has selected. The widths go with the
// font: a font made later that GDI gives the same handle value never finds them.
class GdiFont
{
public:
    // Owns and deletes `font`, unless it is a stock object (`owned` false).
    GdiFont(HFONT font, bool owned);
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    HFONT Handle() const { return m_handle; }

    // The widths of the block (character code >> 8) measured so far; null before they are kept.
    const AdvanceWidths* FindWidths(unsigned block) const;
    // Keeps the widths measured for the block and answers the kept ones (another thread's, when it kept
    // them first).
    const AdvanceWidths& KeepWidths(unsigned block, std::unique_ptr<AdvanceWidths> widths) const;

private:
    Common::GdiObject<HFONT> m_owned;
    HFONT m_handle;
    mutable std::mutex m_widthsLock;
    mutable std::map<unsigned, std::unique_ptr<AdvanceWidths>> m_widths;
};

class FontRegistry
{
public:
    static FontRegistry& Instance();

    // Loads font bytes (once per distinct content) and answers the family name GDI knows them by;
    // empty when the bytes are not a font or the system refuses them.
    std::wstring LoadMemoryFont(const uint8_t* data, size_t size);

    // A GDI font for the key, made once and kept until Clear; never null (falls back to the stock font).
    std::shared_ptr<const GdiFont> Font(const FontKey& key);

    // Removes every loaded memory font and lets go of every GDI font (engine stop): each is deleted when
    // its last holder lets go of it.
    void Clear();

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    FontRegistry() = default;

    struct LoadedFont
    {
        std::vector<uint8_t> bytes;
        Common::MemoryFont handle;
        std::wstring family;
    };

    std::mutex m_lock;
    std::vector<LoadedFont> m_loaded;
    std::map<FontKey, std::shared_ptr<const GdiFont>> m_fonts;
};

}  // namespace win32
}  // namespace html_engine
