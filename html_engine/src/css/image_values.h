// The image properties: background-image, -position and -repeat, their foreground-image companions, and
// the background shorthand (image, repeat, position and colour in any order). A value of a kind the
// property does not take changes nothing: the declaration is dropped.
#pragma once

#include "html_engine/src/css/style.h"

#include <string>

namespace html_engine {

// url(...) (resolved when the sheet was parsed) or none.
bool ApplyImageUrl(ImageLayer& layer, const std::string& value);

// One or two of left, center, right, top, bottom and lengths: across, then down (center when not given).
bool ApplyImagePosition(ImageLayer& layer, const std::string& value, float fontSize);

// One of the repeat keywords.
bool ApplyImageRepeat(ImageLayer& layer, const std::string& value);

// background: an image, a repeat keyword, a position and a colour, each at most once; the image it does
// not name is none.
bool ApplyBackground(ComputedStyle& style, const std::string& value);

}  // namespace html_engine
