/*
 * Measures text through the platform and caches, per computed style pointer, the font's place in a
 * line and its space width, so each style asks the platform for metrics once while this object
 * lives.
 */
#include "html_engine/src/layout/text_measure.h"

#include "html_engine/src/layout/box_model.h"
#include "html_engine/src/platform/platform.h"

namespace html_engine {

int TextMeasure::Width(const FontSpec& font, const std::wstring& text)
{
    return text.empty() ? 0 : m_platform.TextWidth(font, text.data(), text.size());
}

size_t TextMeasure::FittingLength(const FontSpec& font, const std::wstring& text, int room)
{
    // A binary search where fits is a length known to fit and over one known too wide; empty text
    // returns 0 unmeasured. Five 8px characters with room 20 give 2.
    size_t fits = 0, over = text.size() + 1;  // a length that fits, and one that is too wide (or none)
    while (over - fits > 1)
    {
        const size_t middle = fits + (over - fits) / 2;
        if (Width(font, text.substr(0, middle)) <= room)
            fits = middle;
        else
            over = middle;
    }
    return fits;
}

const TextMeasure::Font& TextMeasure::FontOf(const Node* owner)
{
    const ComputedStyle& style = StyleOf(owner);
    auto known = m_fonts.find(&style);
    if (known != m_fonts.end())
        return known->second;
    const FontMetrics metrics = m_platform.Metrics(style.font);
    const int lineHeight = style.LineHeightPx(metrics.Height());
    Font font;
    // The extra line height is split evenly above and below the font: line height 20 and a font 16
    // high with ascent 13 give above 15 and below 5.
    font.inLine.above = (lineHeight - metrics.Height()) / 2 + metrics.ascent;
    font.inLine.below = lineHeight - font.inLine.above;
    font.inLine.ascent = metrics.ascent;
    font.inLine.fontHeight = metrics.Height();
    font.spaceWidth = Width(style.font, L" ");
    return m_fonts.emplace(&style, font).first->second;
}

}  // namespace html_engine
