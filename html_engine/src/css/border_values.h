// The border properties: `border` and `border-top` to `border-left` (width, style and colour in any
// order, each at most once), `border-width`, `-style` and `-color` (one to four values, one per side) and
// the parts of a side (`border-top-width` and the like). A value that is not of the kinds the property
// takes changes nothing: the declaration is dropped.
#pragma once

#include "html_engine/src/css/style.h"

#include <string>

namespace html_engine {

// The parts a border value gives.
enum BorderPartKind : unsigned
{
    kBorderWidth = 1,
    kBorderStyle = 2,
    kBorderColor = 4,
};

// border: the four sides start from no border in the text's colour, then take the value's parts.
bool ApplyBorderShorthand(ComputedStyle& style, const std::string& value);
// border-top to border-left: the same for one side.
bool ApplyBorderShorthand(ComputedStyle& style, Side side, const std::string& value);

// border-width, border-style or border-color (`kind`): one to four values, for the sides as margins take
// them.
bool ApplyBorderSides(ComputedStyle& style, BorderPartKind kind, const std::string& value);

// border-top-width and the like: one value of `kind` for one side.
bool ApplyBorderPart(ComputedStyle& style, Side side, BorderPartKind kind, const std::string& value);

}  // namespace html_engine
