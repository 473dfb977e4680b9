// The keywords of the properties, each list written once and read both ways: a keyword in a declaration
// finds its value, and a value reads back as its keyword. A list of an enumeration's values starts with
// their names in the enumeration's order (checked as the list is compiled); the entries after them are
// other names the engine takes for the same values. A keyword that is in no list of its property is not
// known: the declaration that holds it is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace html_engine {

template <typename T>
struct Keyword
{
    const char* name;
    T value;
};

// The value of a keyword (in lower case); false when the list does not have the keyword.
template <typename T, size_t N>
bool FindKeyword(const Keyword<T> (&list)[N], const std::string& name, T& value)
{
    for (const Keyword<T>& keyword : list)
        if (name == keyword.name)
        {
            value = keyword.value;
            return true;
        }
    return false;
}

// Whether the first entries of a list name the values from the first to `last` in their order.
template <typename T, size_t N>
constexpr bool NamesValuesInOrder(const Keyword<T> (&list)[N], T last)
{
    for (size_t i = 0; i <= static_cast<size_t>(last); ++i)
        if (i >= N || static_cast<size_t>(list[i].value) != i)
            return false;
    return true;
}

// Whether a list of names has a keyword (in lower case).
template <size_t N>
bool IsKeyword(const char* const (&list)[N], const std::string& name)
{
    for (const char* keyword : list)
        if (name == keyword)
            return true;
    return false;
}

// The keyword a value reads back as, from a list that names its values in their order.
template <typename T, size_t N>
const char* KeywordName(const Keyword<T> (&list)[N], T value)
{
    return list[static_cast<size_t>(value)].name;
}

enum class Display : uint8_t
{
    None,
    Block,
    Inline,
    InlineBlock,
    ListItem
};
inline constexpr Keyword<Display> kDisplayKeywords[] = {
    {"none", Display::None},
    {"block", Display::Block},
    {"inline", Display::Inline},
    {"inline-block", Display::InlineBlock},
    {"list-item", Display::ListItem},
    // Boxes of tables, flexible boxes and grids lay out as blocks and inline blocks.
    {"table", Display::Block},
    {"table-row-group", Display::Block},
    {"table-header-group", Display::Block},
    {"table-footer-group", Display::Block},
    {"table-row", Display::Block},
    {"table-column-group", Display::Block},
    {"table-column", Display::Block},
    {"table-cell", Display::Block},
    {"table-caption", Display::Block},
    {"flex", Display::Block},
    {"grid", Display::Block},
    {"inline-table", Display::InlineBlock},
    {"inline-flex", Display::InlineBlock},
    {"inline-grid", Display::InlineBlock},
};
static_assert(NamesValuesInOrder(kDisplayKeywords, Display::ListItem));

enum class Flow : uint8_t
{
    Vertical,
    Horizontal
};
inline constexpr Keyword<Flow> kFlowKeywords[] = {
    {"vertical", Flow::Vertical}, {"horizontal", Flow::Horizontal},      {"vertical-flow", Flow::Vertical},
    {"v-flow", Flow::Vertical},   {"horizontal-flow", Flow::Horizontal}, {"h-flow", Flow::Horizontal},
    {"row", Flow::Horizontal},
};
static_assert(NamesValuesInOrder(kFlowKeywords, Flow::Horizontal));

enum class Position : uint8_t
{
    Static,
    Relative,
    Absolute,
    Fixed
};
inline constexpr Keyword<Position> kPositionKeywords[] = {
    {"static", Position::Static},
    {"relative", Position::Relative},
    {"absolute", Position::Absolute},
    {"fixed", Position::Fixed},
};
static_assert(NamesValuesInOrder(kPositionKeywords, Position::Fixed));

enum class Visibility : uint8_t
{
    Visible,
    Hidden,
    Collapse
};
inline constexpr Keyword<Visibility> kVisibilityKeywords[] = {
    {"visible", Visibility::Visible},
    {"hidden", Visibility::Hidden},
    {"collapse", Visibility::Collapse},
};
static_assert(NamesValuesInOrder(kVisibilityKeywords, Visibility::Collapse));

enum class TextAlign : uint8_t
{
    Left,
    Center,
    Right
};
inline constexpr Keyword<TextAlign> kTextAlignKeywords[] = {
    {"left", TextAlign::Left},  {"center", TextAlign::Center}, {"right", TextAlign::Right},
    {"start", TextAlign::Left}, {"end", TextAlign::Right},     {"justify", TextAlign::Left},
};
static_assert(NamesValuesInOrder(kTextAlignKeywords, TextAlign::Right));

enum class WhiteSpace : uint8_t
{
    Normal,
    NoWrap,
    Pre
};
inline constexpr Keyword<WhiteSpace> kWhiteSpaceKeywords[] = {
    {"normal", WhiteSpace::Normal}, {"nowrap", WhiteSpace::NoWrap},   {"pre", WhiteSpace::Pre},
    {"pre-wrap", WhiteSpace::Pre},  {"pre-line", WhiteSpace::Normal},
};
static_assert(NamesValuesInOrder(kWhiteSpaceKeywords, WhiteSpace::Pre));

enum class Overflow : uint8_t
{
    Visible,
    Hidden,
    Auto,
    Scroll
};
inline constexpr Keyword<Overflow> kOverflowKeywords[] = {
    {"visible", Overflow::Visible},       {"hidden", Overflow::Hidden}, {"auto", Overflow::Auto},
    {"scroll", Overflow::Scroll},         {"clip", Overflow::Hidden},   {"hidden-scroll", Overflow::Hidden},
    {"scroll-indicator", Overflow::Auto},
};
static_assert(NamesValuesInOrder(kOverflowKeywords, Overflow::Scroll));

// font-style: whether the font is italic.
inline constexpr Keyword<bool> kFontStyleKeywords[] = {
    {"normal", false},
    {"italic", true},
    {"oblique", true},
};
static_assert(NamesValuesInOrder(kFontStyleKeywords, true));

// text-overflow: whether a cut line ends with an ellipsis.
inline constexpr Keyword<bool> kTextOverflowKeywords[] = {
    {"clip", false},
    {"ellipsis", true},
};
static_assert(NamesValuesInOrder(kTextOverflowKeywords, true));

// Border styles: whether the border is drawn.
inline constexpr Keyword<bool> kBorderStyleKeywords[] = {
    {"none", false},  {"solid", true},  {"hidden", false}, {"dashed", true}, {"dotted", true},
    {"double", true}, {"groove", true}, {"ridge", true},   {"inset", true},  {"outset", true},
};
static_assert(NamesValuesInOrder(kBorderStyleKeywords, true));

// Border widths in pixels.
inline constexpr Keyword<int> kBorderWidthKeywords[] = {{"thin", 1}, {"medium", 3}, {"thick", 5}};
constexpr int kMediumBorderWidth = 3;

// Font sizes in pixels.
inline constexpr Keyword<int> kFontSizeKeywords[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},   {"medium", 16},
                                                     {"large", 18},   {"x-large", 24}, {"xx-large", 32}};

// Font weights.
inline constexpr Keyword<int> kFontWeightKeywords[] = {{"normal", 400}, {"bold", 700}};

// How an image fills its box (background-repeat and foreground-repeat); the value kept is the keyword.
inline constexpr const char* kImageRepeatKeywords[] = {"repeat",    "repeat-x", "repeat-y",
                                                       "no-repeat", "expand",   "stretch"};

// Places of an image along its box (background-position and foreground-position), in percent.
inline constexpr Keyword<float> kImagePlaceKeywords[] = {
    {"left", 0}, {"top", 0}, {"center", 50}, {"right", 100}, {"bottom", 100}};

}  // namespace html_engine
