#include "app/html_text.h"

std::wstring EscapeHtml(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size());
    AppendEscapedHtml(escaped, text);
    return escaped;
}

void AppendEscapedHtml(std::wstring& out, const std::wstring& text)
{
    size_t plain = 0;   // the start of the characters not yet written
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t* reference = nullptr;
        switch (text[i]) {
        case L'&': reference = L"&amp;"; break;
        case L'<': reference = L"&lt;"; break;
        case L'>': reference = L"&gt;"; break;
        case L'"': reference = L"&quot;"; break;
        default: continue;
        }
        out.append(text, plain, i - plain);
        out += reference;
        plain = i + 1;
    }
    out.append(text, plain, std::wstring::npos);
}
