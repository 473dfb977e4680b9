// Resolving links against a base URL ("styles/popup.css" on "/" -> "/styles/popup.css";
// "../fonts/x.ttf" on "/styles/a.css" -> "/fonts/x.ttf").
#pragma once

#include <string>

namespace html_engine {

std::wstring ResolveUrl(const std::wstring& base, const std::wstring& relative);

}  // namespace html_engine
