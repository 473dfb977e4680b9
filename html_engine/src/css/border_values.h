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

// border (side -1: all four) and border-top to border-left (side 0-3: top, right, bottom, left): the
// sides start from no border in the text's colour.
bool ApplyBorderShorthand(ComputedStyle& style, int side, const std::string& value);

// border-width, border-style or border-color (`kind`): one to four values, for the sides as margins take
// them.
bool ApplyBorderSides(ComputedStyle& style, BorderPartKind kind, const std::string& value);

// border-top-width and the like: one value of `kind` for one side.
bool ApplyBorderPart(ComputedStyle& style, int side, BorderPartKind kind, const std::string& value);

}  // namespace html_engine
