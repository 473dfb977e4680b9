// The page fonts: @font-face bytes loaded into the process with AddFontMemResourceEx, and the GDI fonts
// made for (face, size, weight, italic). Process-wide and shared by every window on every thread, so
// every operation takes the registry's lock.
#pragma once

#include "common/win_handles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>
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

class FontRegistry
{
public:
    static FontRegistry& Instance();

    // Loads font bytes (once per distinct content) and answers the family name GDI knows them by;
    // empty when the bytes are not a font or the system refuses them.
    std::wstring LoadMemoryFont(const uint8_t* data, size_t size);

    // A GDI font for the key, made once and kept until Clear; never null (falls back to the stock font).
    HFONT Font(const FontKey& key);

    // Removes every loaded memory font and deletes every GDI font (engine stop).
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
    std::map<FontKey, Common::GdiObject<HFONT>> m_fonts;
};

}  // namespace win32
}  // namespace html_engine
