// Machine data (paths, registry values, module names) shown in a page is text, never markup.
#pragma once

#include <string>

// The text with & < > and " written as character references, so the page shows it as it stands.
std::wstring EscapeHtml(const std::wstring& text);
// The same, appended to out.
void AppendEscapedHtml(std::wstring& out, const std::wstring& text);

// The same, in pieces: write(data, length) for each run of plain characters and each reference.
template <typename Write>
void WriteEscapedHtml(const std::wstring& text, Write&& write)
{
    size_t plain = 0;  // the start of the characters not yet written
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t* reference = nullptr;
        size_t length = 0;
        switch (text[i])
        {
        case L'&':
            reference = L"&amp;";
            length = 5;
            break;
        case L'<':
            reference = L"&lt;";
            length = 4;
            break;
        case L'>':
            reference = L"&gt;";
            length = 4;
            break;
        case L'"':
            reference = L"&quot;";
            length = 6;
            break;
        default:
            continue;
        }
        if (i > plain)
            write(text.data() + plain, i - plain);
        write(reference, length);
        plain = i + 1;
    }
    if (text.size() > plain)
        write(text.data() + plain, text.size() - plain);
}
