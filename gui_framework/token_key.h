// The key a translation is stored under: a 32-bit hash of the token's UTF-16 code units. Each unit c
// turns the seed (0 at the start) into seed ^ (c + 0x9E3779B9 + (seed << 6) + (seed >> 2)), modulo 2^32.
// Two tokens with the same key share one translation slot.
#pragma once

#include <cstdint>
#include <string>

namespace GuiFramework {

inline uint32_t TokenKey(const std::wstring& token)
{
    uint32_t seed = 0;
    for (wchar_t unit : token)
        seed ^= static_cast<uint32_t>(static_cast<uint16_t>(unit)) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace GuiFramework
