// CSS values: lengths, colours, and a value split into its parts.
#pragma once

#include "html_engine/src/base/sides.h"
#include "html_engine/src/platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace html_engine {

struct Length
{
    enum Unit : uint8_t
    {
        Auto,
        Px,
        Percent,
        Share,
        Number
    };  // Share: the %% unit (a share of free space)
    Unit unit = Auto;
    float value = 0;

    static Length Pixels(float v) { return {Px, v}; }
    bool IsAuto() const { return unit == Auto; }
    bool IsFixed() const { return unit == Px; }
    // Pixels against a reference size (for percentages); `fallback` for auto and shares.
    int Resolve(int reference, int fallback = 0) const;
};

// A length: `auto`, a number alone, or a number with a unit (px, %, %% or *, em, ex, pt, pc, in, cm, mm,
// dip); em and ex against `fontSize`. False for anything else.
bool ParseLength(const std::string& text, float fontSize, Length& out);

// A colour: `transparent`, #rgb, #rrggbb, rgb(r, g, b), rgba(r, g, b, a) or a colour name. False for
// anything else.
bool ParseColor(const std::string& text, Color& out);

// The parts of a value: split on white space outside parentheses and quotes.
std::vector<std::string> SplitValue(const std::string& value);

// Which of one to four values (`count`, given top, right, bottom, left) a side takes, as margins take
// them: the bottom is the top and the left the right when not given.
inline size_t ValueOfSide(Side side, size_t count)
{
    const size_t given = static_cast<size_t>(side);
    if (given < count)
        return given;
    return side == Side::Left && count > 1 ? 1 : 0;
}

}  // namespace html_engine
