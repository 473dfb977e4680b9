// Text as layout measures it through the platform: the width of a piece of text, and for the style a
// piece of text takes, how its font stands in a line and how wide its space is (kept per style while one
// layout runs).
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace html_engine {

class Node;
class Platform;
struct ComputedStyle;
struct FontSpec;

// How a piece of a line stands around the line's baseline.
struct VerticalMetrics
{
    int above = 0;       // from the baseline up to the top of the piece's line box
    int below = 0;       // from the baseline down to its bottom
    int ascent = 0;      // text: of the font
    int fontHeight = 0;  // text: ascent and descent
    int LineHeight() const { return above + below; }
};

class TextMeasure
{
public:
    explicit TextMeasure(Platform& platform) : m_platform(platform) {}
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int Width(const FontSpec& font, const std::wstring& text);
    // The length of the longest start of the text that is no wider than `room`.
    size_t FittingLength(const FontSpec& font, const std::wstring& text, int room);

    // The text of a node's style in a line: centred in its line height.
    const VerticalMetrics& InLine(const Node* owner) { return FontOf(owner).inLine; }
    int SpaceWidth(const Node* owner) { return FontOf(owner).spaceWidth; }

private:
    struct Font
    {
        VerticalMetrics inLine;
        int spaceWidth;
    };

    const Font& FontOf(const Node* owner);

    Platform& m_platform;
    std::map<const ComputedStyle*, Font> m_fonts;
};

}  // namespace html_engine
