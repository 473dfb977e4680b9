/*
 * Maps CSS property names to the functions that write their values into a ComputedStyle.
 * ApplyDeclaration looks up the name through a sorted index over kProperties, trims and lowers the
 * value, and handles inherit through the table's inherit hooks. Any other value goes to the
 * property's applier, bundled in a Declared with the parent and the element's current font size.
 * The appliers for keywords, lengths, edges and overflow are templates over pointers to
 * ComputedStyle members, so one function body serves many properties. The border, font and image
 * properties forward to their own parsers.
 */
#include "html_engine/src/css/properties.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/css/border_values.h"
#include "html_engine/src/css/font_values.h"
#include "html_engine/src/css/image_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace html_engine {

namespace {

// One declaration as the property's parser reads it.
struct Declared
{
    // The strings are references, not copies. A Declared lives only for one applier call, while
    // ApplyDeclaration's locals are still alive.
    const std::string& value;     // trimmed
    const std::string& lower;     // trimmed, in ASCII lower case
    const ComputedStyle* parent;  // null for the root
    // This is read from s.font.size when the declaration is applied. An em length therefore uses
    // whatever size the element holds at that moment, not one set by a later declaration.
    float fontSize;               // the element's own, for em lengths
};

// A property of keywords: the list maps the lower-case value to the field's value.
template <auto field, const auto& keywords>
bool ApplyKeyword(ComputedStyle& s, const Declared& d)
{
    // FindKeyword writes into the member only when the keyword is found, so an unknown keyword
    // leaves the field unchanged.
    return FindKeyword(keywords, d.lower, s.*field);
}

// A length; unitless numbers count as pixels.
bool ParseLengthValue(const std::string& text, float fontSize, Length& out)
{
    // For example, "margin: 10" is taken as 10px.
    if (!ParseLength(text, fontSize, out))
        return false;
    if (out.unit == Length::Number)
        out.unit = Length::Px;
    return true;
}

template <Length ComputedStyle::*field>
bool ApplyLength(ComputedStyle& s, const Declared& d)
{
    return ParseLengthValue(d.lower, d.fontSize, s.*field);
}

// max-width and max-height: a length, or none (no limit).
template <Length ComputedStyle::*field>
bool ApplyLimit(ComputedStyle& s, const Declared& d)
{
    if (d.lower != "none")
        return ApplyLength<field>(s, d);
    // The default Length stands for no limit.
    s.*field = Length{};
    return true;
}

template <Sides<Length> ComputedStyle::*edges, Side side>
bool ApplyEdge(ComputedStyle& s, const Declared& d)
{
    return ParseLengthValue(d.lower, d.fontSize, (s.*edges)[side]);
}

// margin and padding: one to four lengths, for the top, right, bottom and left edges as CSS gives them.
template <Sides<Length> ComputedStyle::*edges>
bool ApplyEdges(ComputedStyle& s, const Declared& d)
{
    // The lengths are parsed into a local array first, so a bad part leaves every edge unchanged.
    const std::vector<std::string> parts = SplitValue(d.lower);
    Length v[4];
    if (parts.empty() || parts.size() > 4)
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ParseLengthValue(parts[i], d.fontSize, v[i]))
            return false;
    for (Side side : kAllSides)
        (s.*edges)[side] = v[ValueOfSide(side, parts.size())];
    return true;
}

// overflow: one value for both directions, or the horizontal and the vertical one.
bool ApplyOverflow(ComputedStyle& s, const Declared& d)
{
    const std::vector<std::string> parts = SplitValue(d.lower);
    Overflow x, y;
    // With one part, parts[0] and parts.back() are the same, so "hidden" sets both directions;
    // "auto scroll" sets auto across and scroll down.
    if (parts.empty() || parts.size() > 2 || !FindKeyword(kOverflowKeywords, parts[0], x) ||
        !FindKeyword(kOverflowKeywords, parts.back(), y))
        return false;
    s.overflowX = x;
    s.overflowY = y;
    return true;
}

// The border appliers pass the trimmed value in its own case; the parsing itself is done by the
// border_values functions.
bool ApplyBorderAround(ComputedStyle& s, const Declared& d)
{
    return ApplyBorderShorthand(s, d.value);
}

template <Side side>
bool ApplyBorderOfSide(ComputedStyle& s, const Declared& d)
{
    return ApplyBorderShorthand(s, side, d.value);
}

template <BorderPartKind kind>
bool ApplyBorderOfSides(ComputedStyle& s, const Declared& d)
{
    return ApplyBorderSides(s, kind, d.value);
}

template <Side side, BorderPartKind kind>
bool ApplyBorderPartOfSide(ComputedStyle& s, const Declared& d)
{
    return ApplyBorderPart(s, side, kind, d.value);
}

// Notes that the element declares its colour: then the cascade leaves borders no declaration coloured
// as they are.
bool ApplyColor(ComputedStyle& s, const Declared& d)
{
    if (!ParseColor(d.lower, s.color))
        return false;
    // Set only when the colour parsed, so a refused colour does not mark the element.
    s.colorSetExplicitly = true;
    return true;
}

bool ApplyBackgroundColor(ComputedStyle& s, const Declared& d)
{
    return ParseColor(d.lower, s.backgroundColor);
}

bool ApplyBackgroundValue(ComputedStyle& s, const Declared& d)
{
    // Gets the unlowered value so that a URL keeps its case.
    return ApplyBackground(s, d.value);
}

template <ImageLayer ComputedStyle::*layer>
bool ApplyLayerUrl(ComputedStyle& s, const Declared& d)
{
    // The URL gets the value in its own case, while the position and repeat appliers below get the
    // lowered one.
    return ApplyImageUrl(s.*layer, d.value);
}

template <ImageLayer ComputedStyle::*layer>
bool ApplyLayerPosition(ComputedStyle& s, const Declared& d)
{
    return ApplyImagePosition(s.*layer, d.lower, d.fontSize);
}

template <ImageLayer ComputedStyle::*layer>
bool ApplyLayerRepeat(ComputedStyle& s, const Declared& d)
{
    return ApplyImageRepeat(s.*layer, d.lower);
}

bool ApplyFontValue(ComputedStyle& s, const Declared& d)
{
    // Gets the unlowered value so that family names keep their case.
    return ApplyFont(s, d.parent, d.value);
}

bool ApplyFontFamily(ComputedStyle& s, const Declared& d)
{
    return ParseFontFamilies(d.value, s.font.families);
}

bool ApplyFontSize(ComputedStyle& s, const Declared& d)
{
    return ParseFontSize(d.lower, d.parent, s.font.size);
}

bool ApplyFontWeight(ComputedStyle& s, const Declared& d)
{
    // bolder and lighter are taken against the parent's weight, or 400 at the root. The font
    // shorthand instead uses the element's own weight.
    return ParseFontWeight(d.lower, d.parent ? d.parent->font.weight : 400, s.font.weight);
}

bool ApplyFontStyle(ComputedStyle& s, const Declared& d)
{
    return FindKeyword(kFontStyleKeywords, d.lower, s.font.italic);
}

bool ApplyLineHeight(ComputedStyle& s, const Declared& d)
{
    // A percentage is resolved against the element's font size at this moment.
    return ParseLineHeight(d.lower, s.font.size, s.lineHeight);
}

// behavior: a name for the window half.
bool ApplyBehavior(ComputedStyle& s, const Declared& d)
{
    // Any value is accepted and stored in lower case.
    s.behavior = d.lower;
    return true;
}

// style-set: the name of a set of rules, or none.
bool ApplyStyleSet(ComputedStyle& s, const Declared& d)
{
    // none, in any case, clears the name; any other value is kept in its own case.
    s.styleSet = d.lower == "none" ? std::string() : d.value;
    return true;
}

template <typename T, T ComputedStyle::*field>
void InheritField(ComputedStyle& s, const ComputedStyle& parent)
{
    s.*field = parent.*field;
}

struct Property
{
    // Matched exactly, case included, by FindProperty.
    const char* name;
    // Applies a value; false when the engine does not know it, and then nothing changed.
    bool (*apply)(ComputedStyle& s, const Declared& d);
    // What `inherit` takes from the parent; null: `inherit` leaves the property as it is.
    void (*inherit)(ComputedStyle& s, const ComputedStyle& parent) = nullptr;
};

// The order does not matter, because FindProperty sorts the entries by name. Entries without an
// inherit hook, such as display and font-style, ignore inherit.
const Property kProperties[] = {
    {"display", ApplyKeyword<&ComputedStyle::display, kDisplayKeywords>},
    {"flow", ApplyKeyword<&ComputedStyle::flow, kFlowKeywords>},
    {"position", ApplyKeyword<&ComputedStyle::position, kPositionKeywords>},
    {"visibility", ApplyKeyword<&ComputedStyle::visibility, kVisibilityKeywords>,
     InheritField<Visibility, &ComputedStyle::visibility>},
    {"top", ApplyLength<&ComputedStyle::top>},
    {"right", ApplyLength<&ComputedStyle::right>},
    {"bottom", ApplyLength<&ComputedStyle::bottom>},
    {"left", ApplyLength<&ComputedStyle::left>},
    {"width", ApplyLength<&ComputedStyle::width>},
    {"height", ApplyLength<&ComputedStyle::height>},
    {"min-width", ApplyLength<&ComputedStyle::minWidth>},
    {"min-height", ApplyLength<&ComputedStyle::minHeight>},
    {"max-width", ApplyLimit<&ComputedStyle::maxWidth>},
    {"max-height", ApplyLimit<&ComputedStyle::maxHeight>},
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
    {"border-top", ApplyBorderOfSide<Side::Top>},
    {"border-right", ApplyBorderOfSide<Side::Right>},
    {"border-bottom", ApplyBorderOfSide<Side::Bottom>},
    {"border-left", ApplyBorderOfSide<Side::Left>},
    {"border-top-width", ApplyBorderPartOfSide<Side::Top, kBorderWidth>},
    {"border-top-style", ApplyBorderPartOfSide<Side::Top, kBorderStyle>},
    {"border-top-color", ApplyBorderPartOfSide<Side::Top, kBorderColor>},
    {"border-right-width", ApplyBorderPartOfSide<Side::Right, kBorderWidth>},
    {"border-right-style", ApplyBorderPartOfSide<Side::Right, kBorderStyle>},
    {"border-right-color", ApplyBorderPartOfSide<Side::Right, kBorderColor>},
    {"border-bottom-width", ApplyBorderPartOfSide<Side::Bottom, kBorderWidth>},
    {"border-bottom-style", ApplyBorderPartOfSide<Side::Bottom, kBorderStyle>},
    {"border-bottom-color", ApplyBorderPartOfSide<Side::Bottom, kBorderColor>},
    {"border-left-width", ApplyBorderPartOfSide<Side::Left, kBorderWidth>},
    {"border-left-style", ApplyBorderPartOfSide<Side::Left, kBorderStyle>},
    {"border-left-color", ApplyBorderPartOfSide<Side::Left, kBorderColor>},
    {"border-width", ApplyBorderOfSides<kBorderWidth>},
    {"border-style", ApplyBorderOfSides<kBorderStyle>},
    {"border-color", ApplyBorderOfSides<kBorderColor>},
    {"color", ApplyColor, InheritField<Color, &ComputedStyle::color>},
    {"background-color", ApplyBackgroundColor, InheritField<Color, &ComputedStyle::backgroundColor>},
    {"background", ApplyBackgroundValue},
    {"background-image", ApplyLayerUrl<&ComputedStyle::backgroundImage>},
    {"background-position", ApplyLayerPosition<&ComputedStyle::backgroundImage>},
    {"background-repeat", ApplyLayerRepeat<&ComputedStyle::backgroundImage>},
    {"foreground-image", ApplyLayerUrl<&ComputedStyle::foregroundImage>},
    {"foreground-position", ApplyLayerPosition<&ComputedStyle::foregroundImage>},
    {"foreground-repeat", ApplyLayerRepeat<&ComputedStyle::foregroundImage>},
    {"font", ApplyFontValue},
    {"font-family", ApplyFontFamily,
     [](ComputedStyle& s, const ComputedStyle& parent) { s.font.families = parent.font.families; }},
    {"font-size", ApplyFontSize, [](ComputedStyle& s, const ComputedStyle& parent) { s.font.size = parent.font.size; }},
    {"font-weight", ApplyFontWeight,
     [](ComputedStyle& s, const ComputedStyle& parent) { s.font.weight = parent.font.weight; }},
    {"font-style", ApplyFontStyle},
    {"line-height", ApplyLineHeight, InheritField<Length, &ComputedStyle::lineHeight>},
    {"text-align", ApplyKeyword<&ComputedStyle::textAlign, kTextAlignKeywords>,
     InheritField<TextAlign, &ComputedStyle::textAlign>},
    {"white-space", ApplyKeyword<&ComputedStyle::whiteSpace, kWhiteSpaceKeywords>},
    {"text-overflow", ApplyKeyword<&ComputedStyle::ellipsis, kTextOverflowKeywords>},
    {"overflow", ApplyOverflow},
    {"overflow-x", ApplyKeyword<&ComputedStyle::overflowX, kOverflowKeywords>},
    {"overflow-y", ApplyKeyword<&ComputedStyle::overflowY, kOverflowKeywords>},
    {"behavior", ApplyBehavior},
    {"style-set", ApplyStyleSet},
};

// The property of a name; null for a property the engine does not know.
const Property* FindProperty(const std::string& name)
{
    // The index is built once, on the first lookup, as a thread-safe static initialisation.
    static const std::vector<const Property*> byName = [] {
        std::vector<const Property*> sorted;
        for (const Property& p : kProperties)
            sorted.push_back(&p);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Property* a, const Property* b) { return std::strcmp(a->name, b->name) < 0; });
        return sorted;
    }();
    // The comparator tests whether p->name sorts before n, which matches the strcmp order used for
    // sorting.
    auto it = std::lower_bound(byName.begin(), byName.end(), name,
                               [](const Property* p, const std::string& n) { return n.compare(p->name) > 0; });
    // lower_bound gives only the first name that is not smaller, so equality is checked to confirm
    // an exact match.
    return it != byName.end() && name == (*it)->name ? *it : nullptr;
}

}  // namespace

// Returns true for an unknown property, which is ignored rather than treated as an error, and for
// inherit. It returns false for an empty value or a value the property refuses.
bool ApplyDeclaration(ComputedStyle& s, const ComputedStyle* parent, const std::string& name,
                      const std::string& rawValue)
{
    const Property* property = FindProperty(name);
    if (!property)
        return true;
    const std::string value = TrimSpace(rawValue);
    const std::string lower = AsciiLower(value);
    // inherit is handled only when there is a parent. At the root it goes to the applier like any
    // other value: display refuses it, while behavior stores it.
    if (lower == "inherit" && parent)
    {
        if (property->inherit)
            property->inherit(s, *parent);
        return true;
    }
    // An empty value is refused before any applier sees it.
    return !value.empty() && property->apply(s, Declared{value, lower, parent, static_cast<float>(s.font.size)});
}

}  // namespace html_engine
