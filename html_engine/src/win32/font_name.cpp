#include "html_engine/src/win32/font_name.h"

#include <optional>
#include <utility>

namespace html_engine {
namespace win32 {
namespace {

// Reads big-endian numbers of a font file, at offsets it checks first with Has().
class FontBytes
{
public:
    FontBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint16_t U16(size_t offset) const { return uint16_t(m_data[offset] << 8 | m_data[offset + 1]); }
    uint32_t U32(size_t offset) const { return uint32_t(U16(offset)) << 16 | U16(offset + 2); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

const uint32_t kNameTag = 0x6E616D65;  // 'name'
const uint16_t kFamilyName = 1;
const uint16_t kWindowsPlatform = 3;
const uint16_t kEnglishUs = 0x0409;

// The offset of the font's naming table (0 when it has none).
size_t NameTableOf(const FontBytes& font)
{
    if (!font.Has(0, 12))
        return 0;
    const uint16_t tables = font.U16(4);
    for (uint16_t index = 0; index < tables; ++index)
    {
        const size_t entry = 12 + size_t(index) * 16;
        if (!font.Has(entry, 16))
            return 0;
        if (font.U32(entry) == kNameTag)
            return font.U32(entry + 8);
    }
    return 0;
}

// The family name of one name record, when the record holds one in UTF-16 for Windows.
std::optional<std::wstring> FamilyNameOf(const FontBytes& font, size_t record, size_t strings)
{
    const uint16_t platform = font.U16(record), encoding = font.U16(record + 2), nameId = font.U16(record + 6);
    const uint16_t length = font.U16(record + 8), offset = font.U16(record + 10);
    if (nameId != kFamilyName || platform != kWindowsPlatform || (encoding != 1 && encoding != 0))
        return std::nullopt;
    if (!font.Has(strings + offset, length))
        return std::nullopt;
    std::wstring name;
    for (size_t at = 0; at + 1 < length; at += 2)
        name += wchar_t(font.U16(strings + offset + at));
    return name;
}

}  // namespace

std::wstring FontFamilyName(const uint8_t* data, size_t size)
{
    if (!data)
        return {};
    const FontBytes font(data, size);
    const size_t nameTable = NameTableOf(font);
    if (nameTable == 0 || !font.Has(nameTable, 6))
        return {};
    const uint16_t count = font.U16(nameTable + 2);
    const size_t strings = nameTable + font.U16(nameTable + 4);
    std::wstring fallback;  // the first family name in another language than US English
    for (uint16_t index = 0; index < count; ++index)
    {
        const size_t record = nameTable + 6 + size_t(index) * 12;
        if (!font.Has(record, 12))
            break;
        std::optional<std::wstring> name = FamilyNameOf(font, record, strings);
        if (!name)
            continue;
        if (font.U16(record + 4) == kEnglishUs)
            return *name;
        if (fallback.empty())
            fallback = std::move(*name);
    }
    return fallback;
}

}  // namespace win32
}  // namespace html_engine
