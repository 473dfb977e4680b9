// The text of a value record, as the engine reads values that stand for text (control values, media
// variables): a string's characters, an integer's or a boolean's decimal digits, else empty.
#pragma once

#include "html_engine/engine.h"

#include <string>

namespace html_engine {

std::wstring ValueText(const EngineValue& value);

}  // namespace html_engine
