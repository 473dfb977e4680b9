#include "html_engine/src/css/style.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/css/stylesheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace html_engine {

namespace {

// Splits a value on white space outside parentheses and quotes.
std::vector<std::string> Tokens(const std::string& v)
{
    std::vector<std::string> out;
    std::string cur;
    int paren = 0;
    char quote = 0;
    for (char c : v)
    {
        if (quote)
        {
            cur.push_back(c);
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
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        }
        else
            cur.push_back(c);
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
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

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsLengthToken(const std::string& t)
{
    Length l;
    return ParseLength(t, 16, l);
}

// One to four values for the four sides, as CSS lists them: a missing bottom is the top, a missing left
// the right.
template <typename T>
Sides<T> PerSide(const std::vector<T>& v)
{
    const T& top = v[0];
    const T& right = v.size() > 1 ? v[1] : top;
    return {top, right, v.size() > 2 ? v[2] : top, v.size() > 3 ? v[3] : right};
}

int BorderWidthPx(const std::string& t, float fontSize, bool& ok)
{
    ok = true;
    if (t == "thin")
        return 1;
    if (t == "medium")
        return 3;
    if (t == "thick")
        return 5;
    Length l;
    if (ParseLength(t, fontSize, l) && (l.unit == Length::Px || (l.unit == Length::Number && l.value == 0)))
        return static_cast<int>(std::lround(l.value));
    ok = false;
    return 0;
}

bool IsBorderStyle(const std::string& t)
{
    static const char* const kStyles[] = {"none",   "hidden", "solid", "dashed", "dotted",
                                          "double", "groove", "ridge", "inset",  "outset"};
    for (const char* s : kStyles)
        if (t == s)
            return true;
    return false;
}

void ApplyBorder(ComputedStyle& s, Side side, const std::string& value)
{
    for (const std::string& raw : Tokens(value))
    {
        std::string t = AsciiLower(raw);
        bool ok;
        int w = BorderWidthPx(t, static_cast<float>(s.font.size), ok);
        if (ok)
        {
            s.borderWidth[side] = w;
            continue;
        }
        if (IsBorderStyle(t))
        {
            s.borderVisible[side] = t != "none" && t != "hidden";
            if (s.borderVisible[side] && s.borderWidth[side] == 0)
                s.borderWidth[side] = 3;
            continue;
        }
        Color c;
        if (ParseColor(t, c))
            s.borderColor[side] = c;
    }
}

void ApplyImageLayer(ImageLayer& layer, const std::string& name, const std::string& value, float fontSize)
{
    if (name.find("position") != std::string::npos)
    {
        auto t = Tokens(AsciiLower(value));
        std::vector<Length> lens;
        for (const auto& tok : t)
        {
            Length l;
            if (tok == "left" || tok == "top")
                l = Length{Length::Percent, 0};
            else if (tok == "center")
                l = Length{Length::Percent, 50};
            else if (tok == "right" || tok == "bottom")
                l = Length{Length::Percent, 100};
            else if (!ParseLength(tok, fontSize, l))
                continue;
            lens.push_back(l);
        }
        if (!lens.empty())
        {
            layer.x = lens[0];
            layer.y = lens.size() > 1 ? lens[1] : Length{Length::Percent, 50};
        }
        return;
    }
    if (name.find("repeat") != std::string::npos)
    {
        layer.repeat = AsciiLower(TrimSpace(value));
        return;
    }
    std::string url = ExtractUrl(value);
    if (!url.empty() || AsciiLower(TrimSpace(value)) == "none")
        layer.url = DecodeUtf8(url);
}

void ApplyBackgroundShorthand(ComputedStyle& s, const std::string& value)
{
    std::vector<std::string> positions;
    s.backgroundImage.url.clear();
    for (const std::string& raw : Tokens(value))
    {
        std::string t = AsciiLower(raw);
        Color c;
        if (t.compare(0, 4, "url(") == 0)
            s.backgroundImage.url = DecodeUtf8(ExtractUrl(raw));
        else if (t == "none")
            ;
        else if (t.find("repeat") != std::string::npos || t == "expand" || t == "stretch")
            s.backgroundImage.repeat = t;
        else if (IsLengthToken(t) || t == "left" || t == "right" || t == "top" || t == "bottom" || t == "center")
            positions.push_back(t);
        else if (ParseColor(t, c))
            s.backgroundColor = c;
    }
    if (!positions.empty())
    {
        std::string joined;
        for (const auto& p : positions)
            joined += p + " ";
        ApplyImageLayer(s.backgroundImage, "background-position", joined, static_cast<float>(s.font.size));
    }
}

std::vector<std::wstring> ParseFamilies(const std::string& value)
{
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i <= value.size())
    {
        size_t comma = value.find(',', i);
        if (comma == std::string::npos)
            comma = value.size();
        std::string f = TrimSpace(value.substr(i, comma - i));
        if (f.size() >= 2 && (f.front() == '"' || f.front() == '\'') && f.back() == f.front())
            f = f.substr(1, f.size() - 2);
        if (!f.empty())
            out.push_back(DecodeUtf8(f));
        i = comma + 1;
    }
    return out;
}

int ParseWeight(const std::string& v, int parent)
{
    if (v == "normal")
        return 400;
    if (v == "bold")
        return 700;
    if (v == "bolder")
        return parent < 600 ? 700 : 900;
    if (v == "lighter")
        return parent > 500 ? 400 : 100;
    int n = std::atoi(v.c_str());
    return n >= 100 && n <= 900 ? n : -1;
}

bool ParseFontSize(const std::string& v, const ComputedStyle* parent, int& out)
{
    float parentSize = parent ? static_cast<float>(parent->font.size) : 16.f;
    static const struct
    {
        const char* name;
        int px;
    } kKeywords[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},   {"medium", 16},
                     {"large", 18},   {"x-large", 24}, {"xx-large", 32}};
    for (const auto& k : kKeywords)
        if (v == k.name)
        {
            out = k.px;
            return true;
        }
    if (v == "smaller" || v == "larger")
    {
        out = static_cast<int>(std::lround(parentSize * (v == "smaller" ? 0.83f : 1.2f)));
        return true;
    }
    Length l;
    if (!ParseLength(v, parentSize, l))
        return false;
    if (l.unit == Length::Percent)
        out = static_cast<int>(std::lround(parentSize * l.value / 100.f));
    else if (l.unit == Length::Px)
        out = static_cast<int>(std::lround(l.value));
    else
        return false;
    return true;
}

void ApplyLineHeight(ComputedStyle& s, const std::string& v)
{
    if (v == "normal")
    {
        s.lineHeight = Length{};
        return;
    }
    Length l;
    if (!ParseLength(v, static_cast<float>(s.font.size), l))
        return;
    if (l.unit == Length::Percent)
        l = Length::Pixels(s.font.size * l.value / 100.f);
    s.lineHeight = l;
}

void ApplyFontShorthand(ComputedStyle& s, const ComputedStyle* parent, const std::string& value)
{
    auto t = Tokens(value);
    size_t i = 0;
    for (; i < t.size(); ++i)
    {
        std::string tok = AsciiLower(t[i]);
        if (tok == "italic" || tok == "oblique")
            s.font.italic = true;
        else if (tok == "normal")
            ;
        else if (ParseWeight(tok, s.font.weight) > 0 && !IsLengthToken(tok))
            s.font.weight = ParseWeight(tok, s.font.weight);
        else if (tok == "small-caps")
            ;
        else
            break;
    }
    if (i >= t.size())
        return;
    std::string size = AsciiLower(t[i]);
    std::string lineHeight;
    size_t slash = size.find('/');
    if (slash != std::string::npos)
    {
        lineHeight = size.substr(slash + 1);
        size = size.substr(0, slash);
    }
    int px;
    if (ParseFontSize(size, parent, px))
        s.font.size = px;
    ++i;
    if (lineHeight.empty() && i < t.size() && t[i] == "/" && i + 1 < t.size())
    {
        lineHeight = AsciiLower(t[i + 1]);
        i += 2;
    }
    else if (lineHeight.empty() && i < t.size() && t[i].size() > 1 && t[i][0] == '/')
    {
        lineHeight = AsciiLower(t[i].substr(1));
        ++i;
    }
    if (!lineHeight.empty())
        ApplyLineHeight(s, lineHeight);
    std::string family;
    for (; i < t.size(); ++i)
        family += (family.empty() ? "" : " ") + t[i];
    if (!family.empty())
        s.font.families = ParseFamilies(family);
}

Overflow ParseOverflow(const std::string& v)
{
    if (v == "hidden" || v == "hidden-scroll" || v == "clip")
        return Overflow::Hidden;
    if (v == "auto" || v == "scroll-indicator")
        return Overflow::Auto;
    if (v == "scroll")
        return Overflow::Scroll;
    return Overflow::Visible;
}

}  // namespace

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

int ComputedStyle::LineHeightPx(int fontHeight) const
{
    if (lineHeight.unit == Length::Px)
        return static_cast<int>(std::lround(lineHeight.value));
    if (lineHeight.unit == Length::Number)
        return static_cast<int>(std::lround(lineHeight.value * font.size));
    return fontHeight + (fontHeight + 4) / 8;  // normal: a little over the font's height
}

bool ParseLength(const std::string& raw, float fontSize, Length& out)
{
    std::string t = AsciiLower(TrimSpace(raw));
    if (t.empty())
        return false;
    if (t == "auto")
    {
        out = Length{};
        return true;
    }
    const char* begin = t.c_str();
    char* end = nullptr;
    float v = std::strtof(begin, &end);
    if (end == begin)
        return false;
    std::string unit(end);
    if (unit.empty())
    {
        out = Length{Length::Number, v};
        return true;
    }
    if (unit == "px")
        out = Length::Pixels(v);
    else if (unit == "%")
        out = Length{Length::Percent, v};
    else if (unit == "%%" || unit == "*")
        out = Length{Length::Share, v};
    else if (unit == "em")
        out = Length::Pixels(v * fontSize);
    else if (unit == "ex")
        out = Length::Pixels(v * fontSize / 2);
    else if (unit == "pt")
        out = Length::Pixels(v * 96.f / 72.f);
    else if (unit == "pc")
        out = Length::Pixels(v * 16.f);
    else if (unit == "in")
        out = Length::Pixels(v * 96.f);
    else if (unit == "cm")
        out = Length::Pixels(v * 96.f / 2.54f);
    else if (unit == "mm")
        out = Length::Pixels(v * 96.f / 25.4f);
    else if (unit == "dip")
        out = Length::Pixels(v);
    else
        return false;
    return true;
}

bool ParseColor(const std::string& raw, Color& out)
{
    std::string t = AsciiLower(TrimSpace(raw));
    if (t == "transparent")
    {
        out = Color{0, 0, 0, 0};
        return true;
    }
    if (!t.empty() && t[0] == '#')
    {
        std::string h = t.substr(1);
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
    if (t.compare(0, 4, "rgb(") == 0 || t.compare(0, 5, "rgba(") == 0)
    {
        size_t open = t.find('('), close = t.find(')');
        if (close == std::string::npos)
            return false;
        std::string inner = t.substr(open + 1, close - open - 1);
        float parts[4] = {0, 0, 0, 1};
        int n = 0;
        size_t i = 0;
        while (i <= inner.size() && n < 4)
        {
            size_t comma = inner.find(',', i);
            if (comma == std::string::npos)
                comma = inner.size();
            std::string p = TrimSpace(inner.substr(i, comma - i));
            float v = std::strtof(p.c_str(), nullptr);
            if (!p.empty() && p.back() == '%')
                v = n < 3 ? v * 255.f / 100.f : v / 100.f;
            parts[n++] = v;
            i = comma + 1;
        }
        if (n < 3)
            return false;
        auto clamp = [](float v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); };
        out = Color{clamp(parts[0]), clamp(parts[1]), clamp(parts[2]), clamp(parts[3] * 255.f)};
        return true;
    }
    for (const auto& nc : kNamedColors)
        if (t == nc.name)
        {
            out = Color{nc.r, nc.g, nc.b, 255};
            return true;
        }
    return false;
}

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

namespace {

// One declaration as the property's parser reads it.
struct Declared
{
    const std::string& name;
    const std::string& value;     // trimmed
    const std::string& lower;     // trimmed, in ASCII lower case
    const ComputedStyle* parent;  // null for the root
    float fontSize;               // the element's own, for em lengths
};

// A length property: auto or none clear it, and unitless numbers count as pixels.
void SetLength(Length& target, const Declared& d)
{
    Length l;
    if (ParseLength(d.lower, d.fontSize, l))
    {
        if (l.unit == Length::Number)
            l.unit = Length::Px;
        target = l;
    }
    else if (d.lower == "none")
        target = Length{};
}

template <Length ComputedStyle::*field>
void ApplyLength(ComputedStyle& s, const Declared& d)
{
    SetLength(s.*field, d);
}

template <Sides<Length> ComputedStyle::*edges, Side side>
void ApplyEdge(ComputedStyle& s, const Declared& d)
{
    SetLength((s.*edges)[side], d);
}

// margin and padding: one to four lengths; one that is not a length leaves all four as they were.
template <Sides<Length> ComputedStyle::*edges>
void ApplyEdges(ComputedStyle& s, const Declared& d)
{
    std::vector<Length> lens;
    for (const auto& t : Tokens(d.lower))
    {
        Length l;
        if (!ParseLength(t, d.fontSize, l))
            return;
        if (l.unit == Length::Number)
            l.unit = Length::Px;
        lens.push_back(l);
    }
    if (!lens.empty())
        s.*edges = PerSide(lens);
}

// A property of keywords: the parser maps the lower-case value to the field's value.
template <typename T, T ComputedStyle::*field, T (*parse)(const std::string&)>
void ApplyKeyword(ComputedStyle& s, const Declared& d)
{
    s.*field = parse(d.lower);
}

Display ParseDisplay(const std::string& v)
{
    if (v == "none")
        return Display::None;
    if (v == "inline")
        return Display::Inline;
    if (v == "inline-block" || v == "inline-table")
        return Display::InlineBlock;
    if (v == "list-item")
        return Display::ListItem;
    return Display::Block;  // block, table, table-row, flex and the rest lay out as blocks
}

Flow ParseFlow(const std::string& v)
{
    return (v.compare(0, 10, "horizontal") == 0 || v == "h-flow" || v == "row") ? Flow::Horizontal : Flow::Vertical;
}

Position ParsePosition(const std::string& v)
{
    return v == "absolute"   ? Position::Absolute
           : v == "fixed"    ? Position::Fixed
           : v == "relative" ? Position::Relative
                             : Position::Static;
}

Visibility ParseVisibility(const std::string& v)
{
    return v == "hidden" ? Visibility::Hidden : v == "collapse" ? Visibility::Collapse : Visibility::Visible;
}

TextAlign ParseTextAlign(const std::string& v)
{
    return v == "center" ? TextAlign::Center : v == "right" || v == "end" ? TextAlign::Right : TextAlign::Left;
}

WhiteSpace ParseWhiteSpace(const std::string& v)
{
    return v == "nowrap" ? WhiteSpace::NoWrap : (v == "pre" || v == "pre-wrap") ? WhiteSpace::Pre : WhiteSpace::Normal;
}

bool ParseTextOverflow(const std::string& v)
{
    return v.find("ellipsis") != std::string::npos;
}

std::string ParseKeywordText(const std::string& v)
{
    return v;
}

void ApplyOverflow(ComputedStyle& s, const Declared& d)
{
    auto t = Tokens(d.lower);
    if (!t.empty())
    {
        s.overflowX = ParseOverflow(t[0]);
        s.overflowY = ParseOverflow(t.size() > 1 ? t[1] : t[0]);
    }
}

// A side's border shorthand starts from no border in the text's colour.
template <Side side>
void ApplyBorderSide(ComputedStyle& s, const Declared& d)
{
    s.borderWidth[side] = 0;
    s.borderVisible[side] = false;
    s.borderColor[side] = s.color;
    ApplyBorder(s, side, d.value);
}

void ApplyBorderAround(ComputedStyle& s, const Declared& d)
{
    ApplyBorderSide<Side::Top>(s, d);
    ApplyBorderSide<Side::Right>(s, d);
    ApplyBorderSide<Side::Bottom>(s, d);
    ApplyBorderSide<Side::Left>(s, d);
}

// border-top-width, -style, -color and the like: the value changes only what it names.
template <Side side>
void ApplyBorderPart(ComputedStyle& s, const Declared& d)
{
    ApplyBorder(s, side, d.value);
}

// border-width, -style, -color: one to four values, one per side.
void ApplyBorderSides(ComputedStyle& s, const Declared& d)
{
    auto t = Tokens(d.value);
    if (t.empty())
        return;
    const Sides<std::string> values = PerSide(t);
    for (Side side : kAllSides)
        ApplyBorder(s, side, values[side]);
}

void ApplyColor(ComputedStyle& s, const Declared& d)
{
    ParseColor(d.lower, s.color);
    s.colorSetExplicitly = true;
}

void ApplyBackgroundColor(ComputedStyle& s, const Declared& d)
{
    ParseColor(d.lower, s.backgroundColor);
}

void ApplyBackground(ComputedStyle& s, const Declared& d)
{
    ApplyBackgroundShorthand(s, d.value);
}

template <ImageLayer ComputedStyle::*layer>
void ApplyLayer(ComputedStyle& s, const Declared& d)
{
    ApplyImageLayer(s.*layer, d.name, d.value, d.fontSize);
}

void ApplyFont(ComputedStyle& s, const Declared& d)
{
    ApplyFontShorthand(s, d.parent, d.value);
}

void ApplyFontFamily(ComputedStyle& s, const Declared& d)
{
    s.font.families = ParseFamilies(d.value);
}

void ApplyFontSize(ComputedStyle& s, const Declared& d)
{
    int px;
    if (ParseFontSize(d.lower, d.parent, px))
        s.font.size = px;
}

void ApplyFontWeight(ComputedStyle& s, const Declared& d)
{
    int w = ParseWeight(d.lower, d.parent ? d.parent->font.weight : 400);
    if (w > 0)
        s.font.weight = w;
}

void ApplyFontStyle(ComputedStyle& s, const Declared& d)
{
    s.font.italic = d.lower == "italic" || d.lower == "oblique";
}

void ApplyLineHeightValue(ComputedStyle& s, const Declared& d)
{
    ApplyLineHeight(s, d.lower);
}

void ApplyStyleSet(ComputedStyle& s, const Declared& d)
{
    s.styleSet = d.lower == "none" ? std::string() : d.value;
}

template <typename T, T ComputedStyle::*field>
void InheritField(ComputedStyle& s, const ComputedStyle& parent)
{
    s.*field = parent.*field;
}

struct Property
{
    const char* name;
    void (*apply)(ComputedStyle& s, const Declared& d);
    // What `inherit` takes from the parent; null: the property does not take `inherit`.
    void (*inherit)(ComputedStyle& s, const ComputedStyle& parent) = nullptr;
};

const Property kProperties[] = {
    {"display", ApplyKeyword<Display, &ComputedStyle::display, ParseDisplay>},
    {"flow", ApplyKeyword<Flow, &ComputedStyle::flow, ParseFlow>},
    {"position", ApplyKeyword<Position, &ComputedStyle::position, ParsePosition>},
    {"visibility", ApplyKeyword<Visibility, &ComputedStyle::visibility, ParseVisibility>,
     InheritField<Visibility, &ComputedStyle::visibility>},
    {"top", ApplyLength<&ComputedStyle::top>},
    {"right", ApplyLength<&ComputedStyle::right>},
    {"bottom", ApplyLength<&ComputedStyle::bottom>},
    {"left", ApplyLength<&ComputedStyle::left>},
    {"width", ApplyLength<&ComputedStyle::width>},
    {"height", ApplyLength<&ComputedStyle::height>},
    {"min-width", ApplyLength<&ComputedStyle::minWidth>},
    {"min-height", ApplyLength<&ComputedStyle::minHeight>},
    {"max-width", ApplyLength<&ComputedStyle::maxWidth>},
    {"max-height", ApplyLength<&ComputedStyle::maxHeight>},
    {"margin", ApplyEdges<&ComputedStyle::margin>},
    {"margin-top", ApplyEdge<&ComputedStyle::margin, Side::Top>},
    {"margin-right", ApplyEdge<&ComputedStyle::margin, Side::Right>},
    {"margin-bottom", ApplyEdge<&ComputedStyle::margin, Side::Bottom>},
    {"margin-left", ApplyEdge<&ComputedStyle::margin, Side::Left>},
    {"padding", ApplyEdges<&ComputedStyle::padding>},
    {"padding-top", ApplyEdge<&ComputedStyle::padding, Side::Top>},
    {"padding-right", ApplyEdge<&ComputedStyle::padding, Side::Right>},
    {"padding-bottom", ApplyEdge<&ComputedStyle::padding, Side::Bottom>},
    {"padding-left", ApplyEdge<&ComputedStyle::padding, Side::Left>},
    {"border", ApplyBorderAround},
    {"border-top", ApplyBorderSide<Side::Top>},
    {"border-right", ApplyBorderSide<Side::Right>},
    {"border-bottom", ApplyBorderSide<Side::Bottom>},
    {"border-left", ApplyBorderSide<Side::Left>},
    {"border-top-width", ApplyBorderPart<Side::Top>},
    {"border-top-style", ApplyBorderPart<Side::Top>},
    {"border-top-color", ApplyBorderPart<Side::Top>},
    {"border-right-width", ApplyBorderPart<Side::Right>},
    {"border-right-style", ApplyBorderPart<Side::Right>},
    {"border-right-color", ApplyBorderPart<Side::Right>},
    {"border-bottom-width", ApplyBorderPart<Side::Bottom>},
    {"border-bottom-style", ApplyBorderPart<Side::Bottom>},
    {"border-bottom-color", ApplyBorderPart<Side::Bottom>},
    {"border-left-width", ApplyBorderPart<Side::Left>},
    {"border-left-style", ApplyBorderPart<Side::Left>},
    {"border-left-color", ApplyBorderPart<Side::Left>},
    {"border-width", ApplyBorderSides},
    {"border-style", ApplyBorderSides},
    {"border-color", ApplyBorderSides},
    {"color", ApplyColor, InheritField<Color, &ComputedStyle::color>},
    {"background-color", ApplyBackgroundColor, InheritField<Color, &ComputedStyle::backgroundColor>},
    {"background", ApplyBackground},
    {"background-image", ApplyLayer<&ComputedStyle::backgroundImage>},
    {"background-position", ApplyLayer<&ComputedStyle::backgroundImage>},
    {"background-repeat", ApplyLayer<&ComputedStyle::backgroundImage>},
    {"foreground-image", ApplyLayer<&ComputedStyle::foregroundImage>},
    {"foreground-position", ApplyLayer<&ComputedStyle::foregroundImage>},
    {"foreground-repeat", ApplyLayer<&ComputedStyle::foregroundImage>},
    {"font", ApplyFont},
    {"font-family", ApplyFontFamily,
     [](ComputedStyle& s, const ComputedStyle& parent) { s.font.families = parent.font.families; }},
    {"font-size", ApplyFontSize, [](ComputedStyle& s, const ComputedStyle& parent) { s.font.size = parent.font.size; }},
    {"font-weight", ApplyFontWeight,
     [](ComputedStyle& s, const ComputedStyle& parent) { s.font.weight = parent.font.weight; }},
    {"font-style", ApplyFontStyle},
    {"line-height", ApplyLineHeightValue, InheritField<Length, &ComputedStyle::lineHeight>},
    {"text-align", ApplyKeyword<TextAlign, &ComputedStyle::textAlign, ParseTextAlign>,
     InheritField<TextAlign, &ComputedStyle::textAlign>},
    {"white-space", ApplyKeyword<WhiteSpace, &ComputedStyle::whiteSpace, ParseWhiteSpace>},
    {"text-overflow", ApplyKeyword<bool, &ComputedStyle::ellipsis, ParseTextOverflow>},
    {"overflow", ApplyOverflow},
    {"overflow-x", ApplyKeyword<Overflow, &ComputedStyle::overflowX, ParseOverflow>},
    {"overflow-y", ApplyKeyword<Overflow, &ComputedStyle::overflowY, ParseOverflow>},
    {"behavior", ApplyKeyword<std::string, &ComputedStyle::behavior, ParseKeywordText>},
    {"style-set", ApplyStyleSet},
};

// The property of a name; null for a property the engine does not know.
const Property* FindProperty(const std::string& name)
{
    static const std::vector<const Property*> byName = [] {
        std::vector<const Property*> sorted;
        for (const Property& p : kProperties)
            sorted.push_back(&p);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Property* a, const Property* b) { return std::strcmp(a->name, b->name) < 0; });
        return sorted;
    }();
    auto it = std::lower_bound(byName.begin(), byName.end(), name,
                               [](const Property* p, const std::string& n) { return n.compare(p->name) > 0; });
    return it != byName.end() && name == (*it)->name ? *it : nullptr;
}

}  // namespace

void ApplyDeclaration(ComputedStyle& s, const ComputedStyle* parent, const std::string& name,
                      const std::string& rawValue)
{
    const Property* property = FindProperty(name);
    const std::string value = TrimSpace(rawValue);
    const std::string lower = AsciiLower(value);
    if (lower == "inherit" && parent)
    {
        if (property && property->inherit)
            property->inherit(s, *parent);
        return;
    }
    if (property)
        property->apply(s, Declared{name, value, lower, parent, static_cast<float>(s.font.size)});
}

static bool SameLength(const Length& a, const Length& b)
{
    return a.unit == b.unit && a.value == b.value;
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
    return a.display == b.display && a.flow == b.flow && a.position == b.position &&
           (a.visibility == Visibility::Collapse) == (b.visibility == Visibility::Collapse) && a.font == b.font &&
           a.textAlign == b.textAlign && a.whiteSpace == b.whiteSpace && a.ellipsis == b.ellipsis &&
           a.overflowX == b.overflowX && a.overflowY == b.overflowY && a.styleSet == b.styleSet &&
           a.behavior == b.behavior;
}

std::string DescribeProperty(const ComputedStyle& s, const std::string& name)
{
    auto color = [](Color c) {
        if (!c.Visible())
            return std::string("transparent");
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
        return std::string(buf);
    };
    if (name == "visibility")
        return s.visibility == Visibility::Visible  ? "visible"
               : s.visibility == Visibility::Hidden ? "hidden"
                                                    : "collapse";
    if (name == "display")
    {
        switch (s.display)
        {
        case Display::None:
            return "none";
        case Display::Block:
            return "block";
        case Display::Inline:
            return "inline";
        case Display::InlineBlock:
            return "inline-block";
        case Display::ListItem:
            return "list-item";
        }
    }
    if (name == "color")
        return color(s.color);
    if (name == "background-color")
        return color(s.backgroundColor);
    if (name == "font-size")
        return std::to_string(s.font.size) + "px";
    if (name == "font-weight")
        return std::to_string(s.font.weight);
    if (name == "font-family")
    {
        std::string out;
        for (const auto& f : s.font.families)
            out += (out.empty() ? "" : ", ") + EncodeUtf8(f);
        return out;
    }
    if (name == "text-align")
        return s.textAlign == TextAlign::Left ? "left" : s.textAlign == TextAlign::Center ? "center" : "right";
    if (name == "position")
        return s.position == Position::Static     ? "static"
               : s.position == Position::Relative ? "relative"
               : s.position == Position::Absolute ? "absolute"
                                                  : "fixed";
    return std::string();
}

}  // namespace html_engine
