// Reads the family name that GDI knows a TrueType/OpenType font by, from the font file's 'name' table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace html_engine {
namespace win32 {

// The font's family name (name id 1, Windows platform, Unicode), or empty when the bytes are not a font
// or carry no such name. Never reads outside the given bytes.
std::wstring FontFamilyName(const uint8_t* data, size_t size);

}  // namespace win32
}  // namespace html_engine
