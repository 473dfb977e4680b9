#include "html_engine/src/win32/font_name.h"

namespace html_engine {
namespace win32 {
namespace {

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint16_t U16(size_t offset) const { return uint16_t(m_data[offset] << 8 | m_data[offset + 1]); }
    uint32_t U32(size_t offset) const { return uint32_t(U16(offset)) << 16 | U16(offset + 2); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

}  // namespace

std::wstring FontFamilyName(const uint8_t* data, size_t size)
{
    if (!data)
        return {};
    Reader r(data, size);
    if (!r.Has(0, 12))
        return {};
    const uint16_t tables = r.U16(4);
    size_t nameTable = 0;
    for (uint16_t i = 0; i < tables; ++i)
    {
        const size_t entry = 12 + size_t(i) * 16;
        if (!r.Has(entry, 16))
            return {};
        if (r.U32(entry) == 0x6E616D65)
        {  // 'name'
            nameTable = r.U32(entry + 8);
            break;
        }
    }
    if (nameTable == 0 || !r.Has(nameTable, 6))
        return {};
    const uint16_t count = r.U16(nameTable + 2);
    const size_t strings = nameTable + r.U16(nameTable + 4);
    std::wstring fallback;
    for (uint16_t i = 0; i < count; ++i)
    {
        const size_t record = nameTable + 6 + size_t(i) * 12;
        if (!r.Has(record, 12))
            break;
        const uint16_t platform = r.U16(record), encoding = r.U16(record + 2);
        const uint16_t language = r.U16(record + 4), nameId = r.U16(record + 6);
        const uint16_t length = r.U16(record + 8), offset = r.U16(record + 10);
        if (nameId != 1 || platform != 3 || (encoding != 1 && encoding != 0))
            continue;
        if (!r.Has(strings + offset, length))
            continue;
        std::wstring name;
        for (size_t k = 0; k + 1 < length; k += 2)
            name += wchar_t(r.U16(strings + offset + k));
        if (language == 0x0409)
            return name;
        if (fallback.empty())
            fallback = name;
    }
    return fallback;
}

}  // namespace win32
}  // namespace html_engine
