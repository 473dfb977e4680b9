// Small text helpers of the engine: ASCII case folding and white-space trimming.
#pragma once

#include <cctype>
#include <string>

namespace html_engine {

// The text with its ASCII letters in lower case; every other character stays as it is. Names and
// keywords of HTML and CSS (tags, attributes, properties, values, font families) match so.
template <typename Char>
std::basic_string<Char> AsciiLower(std::basic_string<Char> text)
{
    for (Char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<Char>(c - 'A' + 'a');
    return text;
}

// UTF-16 text as narrow text for names and keywords, which are ASCII: every other character becomes '?'.
inline std::string AsciiNarrow(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return narrow;
}

inline std::string TrimSpace(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

}  // namespace html_engine
