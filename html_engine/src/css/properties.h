// The properties the engine knows, and how a declaration of one applies to a computed style.
#pragma once

#include "html_engine/src/css/style.h"

#include <string>

namespace html_engine {

// Applies one declaration (its name in lower case) and says whether it stands. A value the engine does
// not know for its property changes nothing and does not stand: the declaration is dropped, as CSS drops
// it. `inherit` takes the parent's value of the properties that inherit it. A property the engine does
// not know stands unapplied: the window half reads its text. Font size and font are applied before the
// other declarations by the caller, so that em lengths resolve against the element's own font size.
bool ApplyDeclaration(ComputedStyle& style, const ComputedStyle* parent, const std::string& name,
                      const std::string& value);

}  // namespace html_engine
