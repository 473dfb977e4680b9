// UTF-8 <-> UTF-16 conversion for the engine's inputs and outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace html_engine {

// Decodes UTF-8 into UTF-16 code units. Also accepts surrogate halves written as three-byte sequences
// (each half on its own, as some encoders produce): they come out as the same two units. A byte-order
// mark at the start is skipped; invalid bytes become U+FFFD.
std::wstring DecodeUtf8(const uint8_t* data, size_t size);
inline std::wstring DecodeUtf8(const std::string& s)
{
    return DecodeUtf8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Appends one code point as UTF-16 (a surrogate pair above U+FFFF); 0 and values past U+10FFFF give U+FFFD.
void AppendCodePoint(std::wstring& out, uint32_t code);

// Encodes UTF-16 as UTF-8 (surrogate pairs become one four-byte sequence).
std::string EncodeUtf8(const wchar_t* text, size_t length);
inline std::string EncodeUtf8(const std::wstring& s)
{
    return EncodeUtf8(s.data(), s.size());
}

}  // namespace html_engine
