#include "html_engine/src/css/style.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/css/stylesheet.h"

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
    {"black", 0, 0, 0},        {"white", 255, 255, 255},  {"red", 255, 0, 0},        {"green", 0, 128, 0},
    {"blue", 0, 0, 255},       {"yellow", 255, 255, 0},   {"gray", 128, 128, 128},   {"grey", 128, 128, 128},
    {"silver", 192, 192, 192}, {"maroon", 128, 0, 0},     {"navy", 0, 0, 128},       {"olive", 128, 128, 0},
    {"purple", 128, 0, 128},   {"teal", 0, 128, 128},     {"lime", 0, 255, 0},       {"aqua", 0, 255, 255},
    {"fuchsia", 255, 0, 255},  {"orange", 255, 165, 0},   {"lightgray", 211, 211, 211},
    {"lightgrey", 211, 211, 211}, {"darkgray", 169, 169, 169}, {"window", 255, 255, 255},
    {"windowtext", 0, 0, 0},   {"buttonface", 240, 240, 240}, {"graytext", 109, 109, 109}};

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

void SetEdges(Length* edges, const std::vector<Length>& v)
{
    if (v.empty())
        return;
    edges[0] = v[0];
    edges[1] = v.size() > 1 ? v[1] : v[0];
    edges[2] = v.size() > 2 ? v[2] : v[0];
    edges[3] = v.size() > 3 ? v[3] : edges[1];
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
    static const char* const kStyles[] = {"none", "hidden", "solid", "dashed", "dotted", "double",
                                          "groove", "ridge", "inset", "outset"};
    for (const char* s : kStyles)
        if (t == s)
            return true;
    return false;
}

void ApplyBorder(ComputedStyle& s, int side, const std::string& value)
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
    static const struct { const char* name; int px; } kKeywords[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24},
        {"xx-large", 32}};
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
    case Px: return static_cast<int>(std::lround(value));
    case Percent: return static_cast<int>(std::lround(reference * value / 100.f));
    case Number: return static_cast<int>(std::lround(value));
    default: return fallback;
    }
}

int ComputedStyle::LineHeightPx(int fontHeight) const
{
    if (lineHeight.unit == Length::Px)
        return static_cast<int>(std::lround(lineHeight.value));
    if (lineHeight.unit == Length::Number)
        return static_cast<int>(std::lround(lineHeight.value * font.size));
    return fontHeight + (fontHeight + 4) / 8;   // normal: a little over the font's height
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

void ApplyDeclaration(ComputedStyle& s, const ComputedStyle* parent, const std::string& name, const std::string& rawValue)
{
    std::string value = TrimSpace(rawValue);
    std::string v = AsciiLower(value);
    float fs = static_cast<float>(s.font.size);
    auto length = [&](Length& target) {
        Length l;
        if (ParseLength(v, fs, l))
        {
            if (l.unit == Length::Number)   // unitless numbers count as pixels
                l.unit = Length::Px;
            target = l;
        }
        else if (v == "none")
            target = Length{};
    };
    static const char* const kEdges[4] = {"top", "right", "bottom", "left"};

    if (v == "inherit" && parent)
    {
        if (name == "color") s.color = parent->color;
        else if (name == "font-size") s.font.size = parent->font.size;
        else if (name == "font-family") s.font.families = parent->font.families;
        else if (name == "font-weight") s.font.weight = parent->font.weight;
        else if (name == "line-height") s.lineHeight = parent->lineHeight;
        else if (name == "text-align") s.textAlign = parent->textAlign;
        else if (name == "visibility") s.visibility = parent->visibility;
        else if (name == "background-color") s.backgroundColor = parent->backgroundColor;
        return;
    }

    if (name == "display")
    {
        if (v == "none") s.display = Display::None;
        else if (v == "inline") s.display = Display::Inline;
        else if (v == "inline-block" || v == "inline-table") s.display = Display::InlineBlock;
        else if (v == "list-item") s.display = Display::ListItem;
        else s.display = Display::Block;   // block, table, table-row, flex and the rest lay out as blocks
    }
    else if (name == "flow")
        s.flow = (v.compare(0, 10, "horizontal") == 0 || v == "h-flow" || v == "row") ? Flow::Horizontal : Flow::Vertical;
    else if (name == "position")
        s.position = v == "absolute" ? Position::Absolute : v == "fixed" ? Position::Fixed
                   : v == "relative" ? Position::Relative : Position::Static;
    else if (name == "visibility")
        s.visibility = v == "hidden" ? Visibility::Hidden : v == "collapse" ? Visibility::Collapse : Visibility::Visible;
    else if (name == "top") length(s.top);
    else if (name == "right") length(s.right);
    else if (name == "bottom") length(s.bottom);
    else if (name == "left") length(s.left);
    else if (name == "width") length(s.width);
    else if (name == "height") length(s.height);
    else if (name == "min-width") length(s.minWidth);
    else if (name == "min-height") length(s.minHeight);
    else if (name == "max-width") length(s.maxWidth);
    else if (name == "max-height") length(s.maxHeight);
    else if (name == "margin" || name == "padding")
    {
        std::vector<Length> lens;
        for (const auto& t : Tokens(v))
        {
            Length l;
            if (!ParseLength(t, fs, l))
                return;
            if (l.unit == Length::Number)
                l.unit = Length::Px;
            lens.push_back(l);
        }
        SetEdges(name == "margin" ? s.margin : s.padding, lens);
    }
    else if (name.compare(0, 7, "margin-") == 0 || name.compare(0, 8, "padding-") == 0)
    {
        bool margin = name[0] == 'm';
        std::string edge = name.substr(margin ? 7 : 8);
        for (int i = 0; i < 4; ++i)
            if (edge == kEdges[i])
                length(margin ? s.margin[i] : s.padding[i]);
    }
    else if (name == "border")
    {
        for (int i = 0; i < 4; ++i)
        {
            s.borderWidth[i] = 0;
            s.borderVisible[i] = false;
            s.borderColor[i] = s.color;
            ApplyBorder(s, i, value);
        }
    }
    else if (name.compare(0, 7, "border-") == 0)
    {
        std::string rest = name.substr(7);
        for (int i = 0; i < 4; ++i)
        {
            std::string edge = kEdges[i];
            if (rest == edge)
            {
                s.borderWidth[i] = 0;
                s.borderVisible[i] = false;
                s.borderColor[i] = s.color;
                ApplyBorder(s, i, value);
            }
            else if (rest == edge + "-width" || rest == edge + "-style" || rest == edge + "-color")
                ApplyBorder(s, i, value);
        }
        if (rest == "width" || rest == "style" || rest == "color")
        {
            auto t = Tokens(value);
            if (t.empty())
                return;
            std::string per[4] = {t[0], t.size() > 1 ? t[1] : t[0], t.size() > 2 ? t[2] : t[0],
                                  t.size() > 3 ? t[3] : (t.size() > 1 ? t[1] : t[0])};
            for (int i = 0; i < 4; ++i)
                ApplyBorder(s, i, per[i]);
        }
    }
    else if (name == "color")
    {
        ParseColor(v, s.color);
        s.colorSetExplicitly = true;
    }
    else if (name == "background-color")
        ParseColor(v, s.backgroundColor);
    else if (name == "background")
        ApplyBackgroundShorthand(s, value);
    else if (name == "background-image" || name == "background-position" || name == "background-repeat")
        ApplyImageLayer(s.backgroundImage, name, value, fs);
    else if (name == "foreground-image" || name == "foreground-position" || name == "foreground-repeat")
        ApplyImageLayer(s.foregroundImage, name, value, fs);
    else if (name == "font")
        ApplyFontShorthand(s, parent, value);
    else if (name == "font-family")
        s.font.families = ParseFamilies(value);
    else if (name == "font-size")
    {
        int px;
        if (ParseFontSize(v, parent, px))
            s.font.size = px;
    }
    else if (name == "font-weight")
    {
        int w = ParseWeight(v, parent ? parent->font.weight : 400);
        if (w > 0)
            s.font.weight = w;
    }
    else if (name == "font-style")
        s.font.italic = v == "italic" || v == "oblique";
    else if (name == "line-height")
        ApplyLineHeight(s, v);
    else if (name == "text-align")
        s.textAlign = v == "center" ? TextAlign::Center : v == "right" || v == "end" ? TextAlign::Right : TextAlign::Left;
    else if (name == "white-space")
        s.whiteSpace = v == "nowrap" ? WhiteSpace::NoWrap : (v == "pre" || v == "pre-wrap") ? WhiteSpace::Pre : WhiteSpace::Normal;
    else if (name == "text-overflow")
        s.ellipsis = v.find("ellipsis") != std::string::npos;
    else if (name == "overflow")
    {
        auto t = Tokens(v);
        if (!t.empty())
        {
            s.overflowX = ParseOverflow(t[0]);
            s.overflowY = ParseOverflow(t.size() > 1 ? t[1] : t[0]);
        }
    }
    else if (name == "overflow-x")
        s.overflowX = ParseOverflow(v);
    else if (name == "overflow-y")
        s.overflowY = ParseOverflow(v);
    else if (name == "behavior")
        s.behavior = v;
    else if (name == "style-set")
        s.styleSet = v == "none" ? std::string() : TrimSpace(value);
}

static bool SameLength(const Length& a, const Length& b) { return a.unit == b.unit && a.value == b.value; }

bool SameLayout(const ComputedStyle& a, const ComputedStyle& b)
{
    const Length* la[] = {&a.top, &a.right, &a.bottom, &a.left, &a.width, &a.height, &a.minWidth, &a.minHeight,
                          &a.maxWidth, &a.maxHeight, &a.lineHeight};
    const Length* lb[] = {&b.top, &b.right, &b.bottom, &b.left, &b.width, &b.height, &b.minWidth, &b.minHeight,
                          &b.maxWidth, &b.maxHeight, &b.lineHeight};
    for (size_t i = 0; i < sizeof la / sizeof la[0]; ++i)
        if (!SameLength(*la[i], *lb[i]))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!SameLength(a.margin[i], b.margin[i]) || !SameLength(a.padding[i], b.padding[i]) ||
            a.borderWidth[i] != b.borderWidth[i] || a.borderVisible[i] != b.borderVisible[i])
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
        return s.visibility == Visibility::Visible ? "visible" : s.visibility == Visibility::Hidden ? "hidden" : "collapse";
    if (name == "display")
    {
        switch (s.display)
        {
        case Display::None: return "none";
        case Display::Block: return "block";
        case Display::Inline: return "inline";
        case Display::InlineBlock: return "inline-block";
        case Display::ListItem: return "list-item";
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
        return s.position == Position::Static ? "static" : s.position == Position::Relative ? "relative"
             : s.position == Position::Absolute ? "absolute" : "fixed";
    return std::string();
}

}  // namespace html_engine
