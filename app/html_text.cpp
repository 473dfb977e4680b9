/*
 * Wraps WriteEscapedHtml for whole strings, gathering its pieces into a new or an existing string.
 */
#include "app/html_text.h"

std::wstring EscapeHtml(const std::wstring& text)
{
    std::wstring escaped;
    // Escaping only lengthens text, so the input's length is a floor.
    escaped.reserve(text.size());
    AppendEscapedHtml(escaped, text);
    return escaped;
}

void AppendEscapedHtml(std::wstring& out, const std::wstring& text)
{
    WriteEscapedHtml(text, [&out](const wchar_t* data, size_t length) { out.append(data, length); });
}
