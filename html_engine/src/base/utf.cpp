/*
 * Converts between UTF-8 bytes and UTF-16 code units kept in std::wstring. DecodeUtf8 reads each
 * lead byte to learn how many continuation bytes follow, gathers six bits from each into a code
 * point, and writes one unit or a surrogate pair. AppendCodePoint applies the same range rule and
 * pair split to a single code point. EncodeUtf8 goes the other way, joining a high and a low
 * surrogate into one code point before choosing a one- to four-byte form. The functions keep no
 * state between calls.
 */
#include "html_engine/src/base/utf.h"

namespace html_engine {

std::wstring DecodeUtf8(const uint8_t* data, size_t size)
{
    std::wstring out;
    if (!data)
        return out;
    // At most one unit per byte: written in place, then cut to length.
    out.resize(size);
    wchar_t* w = &out[0];
    size_t i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        i = 3;
    while (i < size)
    {
        // Bytes below 0x80, 0 included, become one unit each.
        uint8_t b = data[i];
        if (b < 0x80)
        {
            *w++ = static_cast<wchar_t>(b);
            ++i;
            continue;
        }
        // The lead byte's high bits give the count of continuation bytes, and its low bits start
        // the code point. A continuation byte met here, or a byte from 0xF8 up, becomes U+FFFD.
        int extra = 0;
        uint32_t code = 0;
        if ((b & 0xE0) == 0xC0)
        {
            extra = 1;
            code = b & 0x1F;
        }
        else if ((b & 0xF0) == 0xE0)
        {
            extra = 2;
            code = b & 0x0F;
        }
        else if ((b & 0xF8) == 0xF0)
        {
            extra = 3;
            code = b & 0x07;
        }
        else
        {
            *w++ = 0xFFFD;
            ++i;
            continue;
        }
        // The last continuation byte, at i + extra, must lie inside the data. For C3 A9 the code
        // starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        bool ok = i + extra < size;
        if (ok)
        {
            for (int k = 1; k <= extra; ++k)
            {
                if ((data[i + k] & 0xC0) != 0x80)
                {
                    ok = false;
                    break;
                }
                code = (code << 6) | (data[i + k] & 0x3F);
            }
        }
        // On failure only the lead byte is used up, so the bytes after it are read again as new
        // sequences.
        if (!ok)
        {
            *w++ = 0xFFFD;
            ++i;
            continue;
        }
        i += extra + 1;
        if (code == 0 || code > 0x10FFFF)
            code = 0xFFFD;
        // U+1F600 less 0x10000 is 0xF600. Its top ten bits, 0x3D, give 0xD83D, and its low ten
        // bits, 0x200, give 0xDE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            *w++ = static_cast<wchar_t>(0xD800 + (code >> 10));
            *w++ = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        }
        else
            *w++ = static_cast<wchar_t>(code);
    }
    out.resize(static_cast<size_t>(w - out.data()));
    return out;
}

void AppendCodePoint(std::wstring& out, uint32_t code)
{
    if (code == 0 || code > 0x10FFFF)
        code = 0xFFFD;
    if (code >= 0x10000)
    {
        code -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    }
    else
    {
        out.push_back(static_cast<wchar_t>(code));
    }
}

std::string EncodeUtf8(const wchar_t* text, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
    {
        // Only the low 16 bits of each wchar_t are read, as one UTF-16 unit.
        uint32_t c = static_cast<uint16_t>(text[i]);
        // A high surrogate joins the unit after it only when that unit is a low surrogate. A lone
        // half is written as its own three-byte sequence, which DecodeUtf8 turns back into the
        // same unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length)
        {
            uint32_t low = static_cast<uint16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // The byte count follows the code point's range: 0xE9 gives 0xC0 | 0x03 = C3, then 0x80 |
        // 0x29 = A9.
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace html_engine
