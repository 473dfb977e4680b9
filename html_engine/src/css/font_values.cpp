/*
 * Turns the values of the font properties into ComputedStyle fields. ApplyFont splits the
 * shorthand into parts, lets ParseFontPrefix consume the leading style, weight and variant words,
 * and lets ParseFontSizeAndLineHeight take the size and an optional line height. It then rejoins
 * what is left into the family list. Nothing is written to the style until every part has parsed,
 * so a refused shorthand leaves the style as it was. Sizes are taken relative to the parent, or to
 * 16px when there is none.
 */
#include "html_engine/src/css/font_values.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"

#include <cmath>
#include <cstdlib>

namespace html_engine {

namespace {

// Only ASCII digits pass, so "+5", "-1" and "4.5" are refused; an empty string is refused too.
bool IsNumber(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return !text.empty();
}

// What the font shorthand gives before the size.
struct FontPrefix
{
    // Set only when italic or oblique is seen; normal does not clear it.
    bool italic = false;
    int weight = 0;  // 0: not given
};

// The style, weight and variant parts that start the font shorthand; returns the index of the first
// part after them.
size_t ParseFontPrefix(const std::vector<std::string>& parts, int weight, FontPrefix& prefix)
{
    // Stops at the first part that is none of the prefix words, usually the size.
    size_t i = 0;
    for (; i < parts.size(); ++i)
    {
        // The parts arrive in their own case, because ApplyFont gets the unlowered value, so each
        // one is lowered here.
        const std::string part = AsciiLower(parts[i]);
        bool italic = false;
        // "normal" is found in the style list with a value of false, so it falls through to the
        // next test and is skipped there.
        if (FindKeyword(kFontStyleKeywords, part, italic) && italic)
            prefix.italic = true;
        else if (part == "normal" || part == "small-caps")
            continue;
        else if (ParseFontWeight(part, weight, prefix.weight))
            weight = prefix.weight;
        else
            break;
    }
    // This equals parts.size() when every part was a prefix word, which ApplyFont refuses because
    // a size is required.
    return i;
}

// The size part of the font shorthand, with its line height after a slash (in the part or in the parts
// after it: "12px/20px", "12px /20px", "12px / 20px"); returns the index of the first part after them, 0
// when the parts are not a size.
size_t ParseFontSizeAndLineHeight(const std::vector<std::string>& parts, size_t i, const ComputedStyle* parent,
                                  int& size, std::string& lineHeight)
{
    // The caller guarantees that i is in range; i now points past the size part.
    std::string text = AsciiLower(parts[i++]);
    // "12px/20px" splits here into the text "12px" and the line height "20px". The part was
    // already lowered, so the line height is in lower case as well.
    const size_t slash = text.find('/');
    bool slashSeen = slash != std::string::npos;
    if (slashSeen)
    {
        lineHeight = text.substr(slash + 1);
        text.erase(slash);
    }
    // Returning 0 signals failure, since success always returns at least 1.
    if (!ParseFontSize(text, parent, size))
        return 0;
    // Handles "12px /20px", where the slash starts the next part.
    if (!slashSeen && i < parts.size() && parts[i][0] == '/')
    {
        slashSeen = true;
        lineHeight = AsciiLower(parts[i++].substr(1));
    }
    // The slash stood alone or ended a part, as in "12px / 20px" or "12px/ 20px", so the next part
    // is the line height. Without one, the value is refused.
    if (slashSeen && lineHeight.empty())
    {
        if (i == parts.size())
            return 0;
        lineHeight = AsciiLower(parts[i++]);
    }
    return i;
}

}  // namespace

bool ParseFontSize(const std::string& v, const ComputedStyle* parent, int& out)
{
    // Relative values use the parent's size, or 16px at the root; the same base is passed to
    // ParseLength for em.
    const float parentSize = parent ? static_cast<float>(parent->font.size) : 16.f;
    if (FindKeyword(kFontSizeKeywords, v, out))
        return true;
    if (v == "smaller" || v == "larger")
    {
        // The result is rounded: smaller at 16 gives 13 (from 13.28), and larger gives 19 (from
        // 19.2).
        out = static_cast<int>(std::lround(parentSize * (v == "smaller" ? 0.83f : 1.2f)));
        return true;
    }
    Length l;
    if (!ParseLength(v, parentSize, l))
        return false;
    // For example, 150% of 16 gives 24. Only percent and px results are kept, so any other unit, a
    // unitless number included, is refused.
    if (l.unit == Length::Percent)
        out = static_cast<int>(std::lround(parentSize * l.value / 100.f));
    else if (l.unit == Length::Px)
        out = static_cast<int>(std::lround(l.value));
    else
        return false;
    return true;
}

bool ParseFontWeight(const std::string& v, int relativeTo, int& weight)
{
    if (FindKeyword(kFontWeightKeywords, v, weight))
        return true;
    if (v == "bolder" || v == "lighter")
    {
        // For example, bolder from 400 gives 700 and lighter from 700 gives 400. The result
        // depends only on which side of the threshold relativeTo lies.
        weight = v == "bolder" ? (relativeTo < 600 ? 700 : 900) : (relativeTo > 500 ? 400 : 100);
        return true;
    }
    // The three-digit limit keeps atoi in range. Any integer from 100 to 900 is taken, not only
    // multiples of 100.
    const int n = IsNumber(v) && v.size() <= 3 ? std::atoi(v.c_str()) : 0;
    if (n < 100 || n > 900)
        return false;
    weight = n;
    return true;
}

bool ParseFontFamilies(const std::string& value, std::vector<std::wstring>& families)
{
    std::vector<std::wstring> found;
    // The loop uses <= so that the text after the last comma is still read. An empty value yields
    // one empty segment, which is skipped, so the value is refused.
    for (size_t i = 0; i <= value.size();)
    {
        size_t comma = value.find(',', i);
        if (comma == std::string::npos)
            comma = value.size();
        std::string family = TrimSpace(value.substr(i, comma - i));
        // Quotes are stripped only when the same quote mark opens and closes the name.
        if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') && family.back() == family.front())
            family = family.substr(1, family.size() - 2);
        if (!family.empty())
            found.push_back(DecodeUtf8(family));
        i = comma + 1;
    }
    if (found.empty())
        return false;
    // The caller's list is replaced only on success.
    families = std::move(found);
    return true;
}

bool ParseLineHeight(const std::string& v, int fontSize, Length& out)
{
    if (v == "normal")
    {
        // normal becomes the default Length.
        out = Length{};
        return true;
    }
    Length l;
    if (!ParseLength(v, static_cast<float>(fontSize), l) || l.unit == Length::Auto || l.unit == Length::Share)
        return false;
    // A percentage is turned into pixels now, using the given font size: 150% of 16 gives 24px.
    // Other results keep their unit.
    if (l.unit == Length::Percent)
        l = Length::Pixels(fontSize * l.value / 100.f);
    out = l;
    return true;
}

bool ApplyFont(ComputedStyle& s, const ComputedStyle* parent, const std::string& value)
{
    const std::vector<std::string> parts = SplitValue(value);
    FontPrefix prefix;
    size_t i = ParseFontPrefix(parts, s.font.weight, prefix);
    // An empty value, or one made only of style and weight words, has no size and is refused.
    if (i == parts.size())
        return false;
    int size = 0;
    std::string lineHeightText;
    i = ParseFontSizeAndLineHeight(parts, i, parent, size, lineHeightText);
    if (i == 0)
        return false;
    Length lineHeight;
    // The line height is resolved against the new size, not the element's old one.
    if (!lineHeightText.empty() && !ParseLineHeight(lineHeightText, size, lineHeight))
        return false;
    std::string familyText;
    // SplitValue broke multi-word names apart, so the parts are rejoined with single spaces before
    // the families are read, as in Times New Roman.
    for (; i < parts.size(); ++i)
        familyText += (familyText.empty() ? "" : " ") + parts[i];
    std::vector<std::wstring> families;
    if (!ParseFontFamilies(familyText, families))
        return false;
    // Italic and weight are only ever set, never reset: "normal 12px Arial" keeps an italic font
    // italic, and the line height stays as it was unless given.
    if (prefix.italic)
        s.font.italic = true;
    if (prefix.weight)
        s.font.weight = prefix.weight;
    s.font.size = size;
    if (!lineHeightText.empty())
        s.lineHeight = lineHeight;
    s.font.families = std::move(families);
    return true;
}

}  // namespace html_engine
