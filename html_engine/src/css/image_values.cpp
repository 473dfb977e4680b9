/*
 * Parses the image properties and the background shorthand into ImageLayer and ComputedStyle
 * fields. ParseUrl, ParsePositionPart and ParsePosition are shared by the longhand appliers and
 * ApplyBackground. Each applier checks the whole value before it writes anything, so a refused
 * value changes nothing.
 */
#include "html_engine/src/css/image_values.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/css/stylesheet.h"

#include <vector>

namespace html_engine {

namespace {

// The URL of a url(...) part, or false when the part is not one.
bool ParseUrl(const std::string& part, std::wstring& url)
{
    // The url( prefix is matched in any case, but the URL text itself keeps its case.
    if (AsciiLower(part).compare(0, 4, "url(") != 0 || part.back() != ')')
        return false;
    const std::string text = ExtractUrl(part);
    if (text.empty())
        return false;
    url = DecodeUtf8(text);
    return true;
}

// A part of a position (in lower case): a keyword or a length.
bool ParsePositionPart(const std::string& part, float fontSize, Length& out)
{
    // Position keywords are read as percentages, so right is 100%. Any other part must be a length
    // other than auto.
    float percent;
    if (FindKeyword(kImagePlaceKeywords, part, percent))
    {
        out = Length{Length::Percent, percent};
        return true;
    }
    return ParseLength(part, fontSize, out) && !out.IsAuto();
}

bool ParsePosition(const std::vector<std::string>& parts, float fontSize, Length& x, Length& y)
{
    // Keywords carry no axis: "top left" is accepted as 0% across and 0% down.
    if (parts.empty() || parts.size() > 2 || !ParsePositionPart(parts[0], fontSize, x))
        return false;
    // A single part sets only the horizontal position; "right" gives 100% across and 50% down.
    y = Length{Length::Percent, 50};
    return parts.size() == 1 || ParsePositionPart(parts[1], fontSize, y);
}

}  // namespace

bool ApplyImageUrl(ImageLayer& layer, const std::string& value)
{
    std::wstring url;
    // "none" leaves the URL empty, which clears the layer's image.
    if (AsciiLower(value) != "none" && !ParseUrl(value, url))
        return false;
    layer.url = url;
    return true;
}

bool ApplyImagePosition(ImageLayer& layer, const std::string& value, float fontSize)
{
    Length x, y;
    if (!ParsePosition(SplitValue(AsciiLower(value)), fontSize, x, y))
        return false;
    layer.x = x;
    layer.y = y;
    return true;
}

bool ApplyImageRepeat(ImageLayer& layer, const std::string& value)
{
    const std::string repeat = AsciiLower(value);
    if (!IsKeyword(kImageRepeatKeywords, repeat))
        return false;
    // The keyword string itself is stored, not a value mapped from it.
    layer.repeat = repeat;
    return true;
}

bool ApplyBackground(ComputedStyle& s, const std::string& value)
{
    // The element's own font size is the base for em positions.
    const float fontSize = static_cast<float>(s.font.size);
    std::wstring url;
    std::string repeat;
    std::vector<std::string> position;
    Color color;
    bool image = false, colored = false;
    // Each part is tried as image, repeat, position and colour, in that order. The image, repeat
    // and colour slots each take only their first match, and a part that fits no free slot refuses
    // the whole value.
    for (const std::string& part : SplitValue(value))
    {
        const std::string lower = AsciiLower(part);
        Length length;
        if (!image && (lower == "none" || ParseUrl(part, url)))
            image = true;
        else if (repeat.empty() && IsKeyword(kImageRepeatKeywords, lower))
            repeat = lower;
        else if (ParsePositionPart(lower, fontSize, length))
            position.push_back(lower);
        else if (!colored && ParseColor(lower, color))
            colored = true;
        else
            return false;
    }
    Length x, y;
    // Position parts are gathered and checked together, so three of them refuse the value.
    if (!position.empty() && !ParsePosition(position, fontSize, x, y))
        return false;
    // The URL is written even when the value named no image, so "background: red" removes the
    // image. The repeat, position and colour change only when given.
    s.backgroundImage.url = url;
    if (!repeat.empty())
        s.backgroundImage.repeat = repeat;
    if (!position.empty())
    {
        s.backgroundImage.x = x;
        s.backgroundImage.y = y;
    }
    if (colored)
        s.backgroundColor = color;
    return true;
}

}  // namespace html_engine
