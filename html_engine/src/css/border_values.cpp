/*
 * Parses border declaration values and writes them into a ComputedStyle's per-side width, drawn
 * flag and colour. A value is lower-cased and split into texts, and each text is tried as a width,
 * then a style, then a colour, among the kinds the property allows. SetPart then writes one part
 * to one side. Every value is parsed in full before any side is written, so a value that fails
 * leaves the style as it was. The shorthands also reset their sides and take each kind at most
 * once.
 */
#include "html_engine/src/css/border_values.h"

#include "html_engine/src/base/text.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace html_engine {

namespace {

// The shorthands take all three kinds.
constexpr unsigned kAnyBorderPart = kBorderWidth | kBorderStyle | kBorderColor;

// One parsed text; only the field of its kind holds a value.
struct BorderPart
{
    BorderPartKind kind = kBorderWidth;
    int width = 0;
    bool drawn = false;
    Color color;
};

// A width: thin, medium, thick, a length of a fixed size, or 0.
bool ParseBorderWidth(const std::string& text, float fontSize, int& px)
{
    if (FindKeyword(kBorderWidthKeywords, text, px))
        return true;
    Length l;
    // Only a length in px, or a bare 0, is a width: a bare 2 is not.
    if (!ParseLength(text, fontSize, l) || !(l.unit == Length::Px || (l.unit == Length::Number && l.value == 0)))
        return false;
    // Rounded to whole pixels: 1.5px gives 2.
    px = static_cast<int>(std::lround(l.value));
    return true;
}

// One part of a border value (in lower case), of one of the kinds in `kinds`.
bool ParseBorderPart(const std::string& text, float fontSize, unsigned kinds, BorderPart& part)
{
    // The kinds are tried in this order, so a text that could parse as more than one is taken as
    // the first kind the property allows.
    if ((kinds & kBorderWidth) && ParseBorderWidth(text, fontSize, part.width))
        part.kind = kBorderWidth;
    else if ((kinds & kBorderStyle) && FindKeyword(kBorderStyleKeywords, text, part.drawn))
        part.kind = kBorderStyle;
    else if ((kinds & kBorderColor) && ParseColor(text, part.color))
        part.kind = kBorderColor;
    else
        return false;
    return true;
}

// The parts of a value: one to `most` of them, each of one of the kinds in `kinds`.
bool ParseBorderParts(const std::string& value, float fontSize, unsigned kinds, size_t most,
                      std::vector<BorderPart>& parts)
{
    const std::vector<std::string> texts = SplitValue(AsciiLower(value));
    // No text, or too many texts, fails: "1px solid red blue" is four texts where a shorthand
    // takes three.
    if (texts.empty() || texts.size() > most)
        return false;
    parts.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        if (!ParseBorderPart(texts[i], fontSize, kinds, parts[i]))
            return false;
    return true;
}

bool EachKindOnce(const std::vector<BorderPart>& parts)
{
    // A mask of the kinds seen so far: "solid dashed" fails on its second style.
    unsigned seen = 0;
    for (const BorderPart& part : parts)
    {
        if (seen & part.kind)
            return false;
        seen |= part.kind;
    }
    return true;
}

// A drawn style gives a side without a width the medium width.
void SetPart(ComputedStyle& s, Side side, const BorderPart& part)
{
    switch (part.kind)
    {
    case kBorderWidth:
        s.borderWidth[side] = part.width;
        break;
    case kBorderStyle:
        s.borderVisible[side] = part.drawn;
        // Parts apply in written order, so "solid 2px" first gives the side the medium width, then
        // 2.
        if (part.drawn && s.borderWidth[side] == 0)
            s.borderWidth[side] = kMediumBorderWidth;
        break;
    case kBorderColor:
        s.borderColor[side] = part.color;
        break;
    }
}

bool ApplyBorderShorthandTo(ComputedStyle& s, const Side* sides, size_t count, const std::string& value)
{
    std::vector<BorderPart> parts;
    if (!ParseBorderParts(value, static_cast<float>(s.font.size), kAnyBorderPart, 3, parts) || !EachKindOnce(parts))
        return false;
    for (const Side* side = sides; side != sides + count; ++side)
    {
        // Each side starts undrawn, with width 0 and the text colour, so a part left out keeps
        // these: "border: 2px" sets the widths but draws nothing.
        s.borderWidth[*side] = 0;
        s.borderVisible[*side] = false;
        s.borderColor[*side] = s.color;
        for (const BorderPart& part : parts)
            SetPart(s, *side, part);
    }
    return true;
}

}  // namespace

bool ApplyBorderShorthand(ComputedStyle& s, const std::string& value)
{
    return ApplyBorderShorthandTo(s, kAllSides, std::size(kAllSides), value);
}

bool ApplyBorderShorthand(ComputedStyle& s, Side side, const std::string& value)
{
    // The one side is passed as an array of one.
    return ApplyBorderShorthandTo(s, &side, 1, value);
}

bool ApplyBorderSides(ComputedStyle& s, BorderPartKind kind, const std::string& value)
{
    std::vector<BorderPart> parts;
    if (!ParseBorderParts(value, static_cast<float>(s.font.size), kind, 4, parts))
        return false;
    // ValueOfSide gives the index of each side's value among the one to four given. No kind check
    // is needed here, since every text had to be of `kind`.
    for (Side side : kAllSides)
        SetPart(s, side, parts[ValueOfSide(side, parts.size())]);
    return true;
}

bool ApplyBorderPart(ComputedStyle& s, Side side, BorderPartKind kind, const std::string& value)
{
    std::vector<BorderPart> parts;
    // Exactly one text, of `kind`.
    if (!ParseBorderParts(value, static_cast<float>(s.font.size), kind, 1, parts))
        return false;
    SetPart(s, side, parts[0]);
    return true;
}

}  // namespace html_engine
