/*
 * Provides helpers for computed styles: line height in pixels, inheritance when a child style is
 * started, a test for whether two styles give the same boxes, and the text reported for some
 * properties when no declaration set them.
 */
#include "html_engine/src/css/style.h"

#include "html_engine/src/base/utf.h"

#include <cmath>
#include <cstdio>

namespace html_engine {

namespace {

// Lengths are equal only when both unit and value match, so a zero in one unit differs from a zero
// in another.
bool SameLength(const Length& a, const Length& b)
{
    return a.unit == b.unit && a.value == b.value;
}

// Reports a visible colour as "#rrggbb", dropping alpha; a colour that is not visible reports
// "transparent".
std::string DescribeColor(Color c)
{
    if (!c.Visible())
        return "transparent";
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string DescribeFamilies(const std::vector<std::wstring>& families)
{
    std::string text;
    for (const auto& family : families)
        text += (text.empty() ? "" : ", ") + EncodeUtf8(family);
    return text;
}

}  // namespace

// Px values are rounded. A Number multiplies font.size, not fontHeight: 1.5 at 16px gives 24.
// Otherwise the result is normal line height, which adds about an eighth: a font height of 16
// gives 16 + 20/8 = 18.
int ComputedStyle::LineHeightPx(int fontHeight) const
{
    if (lineHeight.unit == Length::Px)
        return static_cast<int>(std::lround(lineHeight.value));
    if (lineHeight.unit == Length::Number)
        return static_cast<int>(std::lround(lineHeight.value * font.size));
    return fontHeight + (fontHeight + 4) / 8;  // normal: a little over the font's height
}

// The root gets only a default font family; every other field keeps its member initialiser. A
// child copies visibility, colour, font, line height, text alignment, white-space and style set,
// and everything else starts at its initial value.
void InitStyle(ComputedStyle& s, const ComputedStyle* parent)
{
    if (!parent)
    {
        s.font.families = {L"Times New Roman"};
        return;
    }
    s.visibility = parent->visibility;
    s.color = parent->color;
    s.font = parent->font;
    s.lineHeight = parent->lineHeight;
    s.textAlign = parent->textAlign;
    s.whiteSpace = parent->whiteSpace;
    s.styleSet = parent->styleSet;
}

bool SameLayout(const ComputedStyle& a, const ComputedStyle& b)
{
    const Length* la[] = {&a.top,      &a.right,     &a.bottom,   &a.left,      &a.width,     &a.height,
                          &a.minWidth, &a.minHeight, &a.maxWidth, &a.maxHeight, &a.lineHeight};
    const Length* lb[] = {&b.top,      &b.right,     &b.bottom,   &b.left,      &b.width,     &b.height,
                          &b.minWidth, &b.minHeight, &b.maxWidth, &b.maxHeight, &b.lineHeight};
    for (size_t i = 0; i < sizeof la / sizeof la[0]; ++i)
        if (!SameLength(*la[i], *lb[i]))
            return false;
    for (Side side : kAllSides)
        if (!SameLength(a.margin[side], b.margin[side]) || !SameLength(a.padding[side], b.padding[side]) ||
            a.borderWidth[side] != b.borderWidth[side] || a.borderVisible[side] != b.borderVisible[side])
            return false;
    // Visibility counts only as collapse versus not, since hidden and visible boxes take the same
    // space. Colours, backgrounds, images and the declared text are left out of the comparison.
    return a.display == b.display && a.flow == b.flow && a.position == b.position &&
           (a.visibility == Visibility::Collapse) == (b.visibility == Visibility::Collapse) && a.font == b.font &&
           a.textAlign == b.textAlign && a.whiteSpace == b.whiteSpace && a.ellipsis == b.ellipsis &&
           a.overflowX == b.overflowX && a.overflowY == b.overflowY && a.styleSet == b.styleSet &&
           a.behavior == b.behavior;
}

// Names not listed here give an empty string.
std::string DescribeProperty(const ComputedStyle& s, const std::string& name)
{
    if (name == "visibility")
        return KeywordName(kVisibilityKeywords, s.visibility);
    if (name == "display")
        return KeywordName(kDisplayKeywords, s.display);
    if (name == "text-align")
        return KeywordName(kTextAlignKeywords, s.textAlign);
    if (name == "position")
        return KeywordName(kPositionKeywords, s.position);
    if (name == "color")
        return DescribeColor(s.color);
    if (name == "background-color")
        return DescribeColor(s.backgroundColor);
    if (name == "font-size")
        return std::to_string(s.font.size) + "px";
    if (name == "font-weight")
        return std::to_string(s.font.weight);
    if (name == "font-family")
        return DescribeFamilies(s.font.families);
    return std::string();
}

}  // namespace html_engine
