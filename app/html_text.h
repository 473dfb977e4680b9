// Machine data (paths, registry values, module names) shown in a page is text, never markup.
#pragma once

#include <string>

// The text with & < > and " written as character references, so the page shows it as it stands.
std::wstring EscapeHtml(const std::wstring& text);
// The same, appended to out.
void AppendEscapedHtml(std::wstring& out, const std::wstring& text);
