/*
 * Turns CSS value text into typed values. ParseLength finds the leading number with NumberLength
 * and hands the rest to ParseUnit, which maps the unit to a Length kind or converts it to pixels
 * straight away. ParseColor lowercases and trims the text, then tries transparent, hex,
 * rgb()/rgba() and the name table, in that order. SplitValue breaks a value into parts, and
 * Length::Resolve turns a parsed length into whole pixels against a reference size.
 */
#include "html_engine/src/css/values.h"

#include "html_engine/src/base/text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace html_engine {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the number that starts the text (a sign, digits, a fraction), or 0 when none does.
size_t NumberLength(const std::string& text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    // A dot joins the number only when a digit follows it. So ".5" gives 2, while "5.px" gives 1
    // and leaves ".px" as a unit, which then fails to parse.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]))
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    // A sign with no digits, such as "-" or "+.", counts as no number.
    return digits ? i : 0;
}

// Units of a fixed size: a length of `value` of them is value * pixels / per pixels.
struct FixedUnit
{
    const char* name;
    float pixels;
    float per;
};

// For example, 12pt is 12 * 96 / 72 = 16 pixels, and both 1in and 2.54cm come to 96 pixels.
const FixedUnit kFixedUnits[] = {{"px", 1, 1},  {"dip", 1, 1},     {"pt", 96, 72},   {"pc", 16, 1},
                                 {"in", 96, 1}, {"cm", 96, 2.54f}, {"mm", 96, 25.4f}};

// Returns false, leaving `out` untouched, for an unknown unit. Units are matched exactly, so
// callers lowercase first. em and ex become pixels here rather than staying relative: 1.5em at a
// font size of 16 gives 24px, and ex is taken as half of em.
bool ParseUnit(const std::string& unit, float v, float fontSize, Length& out)
{
    if (unit.empty())
        out = Length{Length::Number, v};
    else if (unit == "%")
        out = Length{Length::Percent, v};
    else if (unit == "%%" || unit == "*")
        out = Length{Length::Share, v};
    else if (unit == "em")
        out = Length::Pixels(v * fontSize);
    else if (unit == "ex")
        out = Length::Pixels(v * fontSize / 2);
    else
    {
        for (const FixedUnit& fixed : kFixedUnits)
            if (unit == fixed.name)
            {
                out = Length::Pixels(v * fixed.pixels / fixed.per);
                return true;
            }
        return false;
    }
    return true;
}

struct NamedColor
{
    const char* name;
    uint8_t r, g, b;
};

const NamedColor kNamedColors[] = {
    {"black", 0, 0, 0},          {"white", 255, 255, 255},  {"red", 255, 0, 0},           {"green", 0, 128, 0},
    {"blue", 0, 0, 255},         {"yellow", 255, 255, 0},   {"gray", 128, 128, 128},      {"grey", 128, 128, 128},
    {"silver", 192, 192, 192},   {"maroon", 128, 0, 0},     {"navy", 0, 0, 128},          {"olive", 128, 128, 0},
    {"purple", 128, 0, 128},     {"teal", 0, 128, 128},     {"lime", 0, 255, 0},          {"aqua", 0, 255, 255},
    {"fuchsia", 255, 0, 255},    {"orange", 255, 165, 0},   {"lightgray", 211, 211, 211}, {"lightgrey", 211, 211, 211},
    {"darkgray", 169, 169, 169}, {"window", 255, 255, 255}, {"windowtext", 0, 0, 0},      {"buttonface", 240, 240, 240},
    {"graytext", 109, 109, 109}};

// Only lower-case letters are accepted, so callers lowercase the text before parsing.
int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// #rgb or #rrggbb, in lower case.
bool ParseHexColor(const std::string& t, Color& out)
{
    // Every character after '#' must be a hex digit before the length is checked. In the
    // three-digit form each digit is multiplied by 17, so 'f' becomes 255 and 'a' becomes 170.
    const std::string h = t.substr(1);
    for (char c : h)
        if (HexDigit(c) < 0)
            return false;
    if (h.size() == 3)
        out = Color{uint8_t(HexDigit(h[0]) * 17), uint8_t(HexDigit(h[1]) * 17), uint8_t(HexDigit(h[2]) * 17), 255};
    else if (h.size() == 6)
        out = Color{uint8_t(HexDigit(h[0]) * 16 + HexDigit(h[1])), uint8_t(HexDigit(h[2]) * 16 + HexDigit(h[3])),
                    uint8_t(HexDigit(h[4]) * 16 + HexDigit(h[5])), 255};
    else
        return false;
    return true;
}

// rgb(r, g, b) or rgba(r, g, b, a), in lower case: three or four numbers, each of them alone or a
// percentage.
bool ParseRgbColor(const std::string& t, Color& out)
{
    // The caller has already matched "rgb(" or "rgba(", so `t` is not empty and `open` is found.
    // `inner` is the text between the parentheses.
    const size_t open = t.find('(');
    if (t.back() != ')')
        return false;
    const std::string inner = t.substr(open + 1, t.size() - open - 2);
    float parts[4] = {0, 0, 0, 1};
    int n = 0;
    // Each pass takes the text up to the next comma. A trailing comma leaves an empty last part,
    // which has no number and fails. A fifth part is rejected by n == 4. For "50%" in a colour
    // slot the value is 50 * 255 / 100 = 127.5, while a percentage in the alpha slot is divided by
    // 100 only.
    for (size_t i = 0; i <= inner.size(); ++n)
    {
        size_t comma = inner.find(',', i);
        if (comma == std::string::npos)
            comma = inner.size();
        const std::string part = TrimSpace(inner.substr(i, comma - i));
        const size_t number = NumberLength(part);
        if (n == 4 || number == 0 || (number != part.size() && part.substr(number) != "%"))
            return false;
        float v = std::strtof(part.substr(0, number).c_str(), nullptr);
        if (number != part.size())
            v = n < 3 ? v * 255.f / 100.f : v / 100.f;
        parts[n] = v;
        i = comma + 1;
    }
    // rgb() with four parts and rgba() with three are both accepted. When alpha is missing it
    // stays 1, which becomes 255.
    if (n < 3)
        return false;
    // Rounds to the nearest value and pins it to 0..255. Alpha is scaled by 255 first, so 0.5
    // becomes 127.5, which rounds to 128.
    auto clamp = [](float v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); };
    out = Color{clamp(parts[0]), clamp(parts[1]), clamp(parts[2]), clamp(parts[3] * 255.f)};
    return true;
}

}  // namespace

// A percentage takes its share of `reference`, rounded: 50% of 201 is 100.5, which gives 101. Auto
// and Share lengths give `fallback`.
int Length::Resolve(int reference, int fallback) const
{
    switch (unit)
    {
    case Px:
        return static_cast<int>(std::lround(value));
    case Percent:
        return static_cast<int>(std::lround(reference * value / 100.f));
    case Number:
        return static_cast<int>(std::lround(value));
    default:
        return fallback;
    }
}

bool ParseLength(const std::string& raw, float fontSize, Length& out)
{
    // "auto" gives a default Length, that is Auto with value 0. Anything else must start with a
    // number, and the rest of the text after trimming is the unit.
    const std::string t = AsciiLower(TrimSpace(raw));
    if (t == "auto")
    {
        out = Length{};
        return true;
    }
    const size_t number = NumberLength(t);
    if (number == 0)
        return false;
    return ParseUnit(t.substr(number), std::strtof(t.substr(0, number).c_str(), nullptr), fontSize, out);
}

bool ParseColor(const std::string& raw, Color& out)
{
    const std::string t = AsciiLower(TrimSpace(raw));
    if (t == "transparent")
    {
        out = Color{0, 0, 0, 0};
        return true;
    }
    if (!t.empty() && t[0] == '#')
        return ParseHexColor(t, out);
    if (t.compare(0, 4, "rgb(") == 0 || t.compare(0, 5, "rgba(") == 0)
        return ParseRgbColor(t, out);
    for (const auto& named : kNamedColors)
        if (t == named.name)
        {
            out = Color{named.r, named.g, named.b, 255};
            return true;
        }
    return false;
}

// Quote characters stay inside the part they belong to. White space splits parts only at
// parenthesis depth zero or below and outside quotes. So `url(a b.png) no-repeat` gives two parts,
// and runs of spaces add no empty parts.
std::vector<std::string> SplitValue(const std::string& value)
{
    std::vector<std::string> parts;
    std::string part;
    int paren = 0;
    char quote = 0;
    for (char c : value)
    {
        if (quote)
        {
            part.push_back(c);
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        if (c == '(')
            ++paren;
        if (c == ')')
            --paren;
        if (std::isspace(static_cast<unsigned char>(c)) && paren <= 0)
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else
            part.push_back(c);
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

}  // namespace html_engine
