// Computed style of an element: the typed values layout and painting use, plus the winning declared
// text of every property (for EngineGetStyle).
#pragma once

#include "html_engine/src/base/sides.h"
#include "html_engine/src/css/keywords.h"
#include "html_engine/src/css/values.h"
#include "html_engine/src/platform/platform.h"

#include <string>
#include <utility>
#include <vector>

namespace html_engine {

struct ImageLayer
{
    std::wstring url;  // resolved; empty: none
    Length x = Length::Pixels(0), y = Length::Pixels(0);
    std::string repeat = "repeat";  // one of kImageRepeatKeywords
};

struct ComputedStyle
{
    Display display = Display::Inline;
    Flow flow = Flow::Vertical;
    Position position = Position::Static;
    Visibility visibility = Visibility::Visible;
    Length top, right, bottom, left;
    Length width, height, minWidth, minHeight;
    Length maxWidth{Length::Auto, 0}, maxHeight{Length::Auto, 0};
    Sides<Length> margin = Sides<Length>::All(Length::Pixels(0));
    Sides<Length> padding = Sides<Length>::All(Length::Pixels(0));
    Sides<int> borderWidth;
    Sides<bool> borderVisible;
    Sides<Color> borderColor;
    Color color{0, 0, 0, 255};
    Color backgroundColor{0, 0, 0, 0};
    ImageLayer backgroundImage;
    ImageLayer foregroundImage;
    FontSpec font;
    Length lineHeight;  // Auto = normal, Px, or Number (a factor of the font size)
    TextAlign textAlign = TextAlign::Left;
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    bool ellipsis = false;  // text-overflow: ellipsis
    Overflow overflowX = Overflow::Visible, overflowY = Overflow::Visible;
    std::string behavior;
    std::string styleSet;
    bool colorSetExplicitly = false;
    std::vector<std::pair<std::string, std::string>> declared;  // winning declarations, by property

    bool IsHidden() const { return display == Display::None || visibility == Visibility::Collapse; }
    bool IsInlineLevel() const { return display == Display::Inline || display == Display::InlineBlock; }
    bool IsOutOfFlow() const { return position == Position::Absolute || position == Position::Fixed; }
    int LineHeightPx(int fontHeight) const;
};

// Starts a style for a child of `parent` (null for the root): inherited properties copied, the rest
// initial.
void InitStyle(ComputedStyle& style, const ComputedStyle* parent);

// True when two styles shape boxes alike (they may differ in colours, backgrounds and images).
bool SameLayout(const ComputedStyle& a, const ComputedStyle& b);

// The text EngineGetStyle reports for a property when nothing declared it.
std::string DescribeProperty(const ComputedStyle& style, const std::string& name);

}  // namespace html_engine
