// The font properties: font-size, font-weight, font-family, line-height and the font shorthand. Values
// come in lower case but for the families; a value of a kind the property does not take is refused.
#pragma once

#include "html_engine/src/css/style.h"

#include <string>
#include <vector>

namespace html_engine {

// A size keyword, smaller, larger, or a length or percentage of the parent's size (16 at the root).
bool ParseFontSize(const std::string& value, const ComputedStyle* parent, int& px);

// normal, bold, bolder and lighter (than `relativeTo`), or a number from 100 to 900.
bool ParseFontWeight(const std::string& value, int relativeTo, int& weight);

// Families separated by commas, quoted or not; at least one.
bool ParseFontFamilies(const std::string& value, std::vector<std::wstring>& families);

// normal, a number (a factor of the font size), or a length or percentage of `fontSize`.
bool ParseLineHeight(const std::string& value, int fontSize, Length& out);

// font: [style, weight, small-caps or normal, in any order] size[/line-height] families.
bool ApplyFont(ComputedStyle& style, const ComputedStyle* parent, const std::string& value);

}  // namespace html_engine
