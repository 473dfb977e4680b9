// Parsed style sheets: rules with selectors and declarations, @media conditions on media variables,
// @font-face, @import, and @set style sets (rules that apply inside elements whose style-set names them).
// url(...) values are resolved against the sheet's own URL when the sheet is parsed.
#pragma once

#include "html_engine/src/css/selector.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace html_engine {

struct Declaration
{
    std::string name;   // lower case
    std::string value;  // as written (UTF-8), url(...) resolved, !important removed
    bool important = false;
};

// A media condition: comma-separated alternatives of "and"-joined terms; a term is a media type
// (screen/all true, print false), `name == "value"`, `name != "value"`, or a bare variable name
// (true when set and not empty/"0"/"false"), optionally preceded by "not".
class MediaCondition
{
public:
    explicit MediaCondition(std::string text) : m_text(std::move(text)) {}
    bool Evaluate(const std::map<std::wstring, std::wstring>& vars) const;
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

struct StyleRule
{
    std::vector<ComplexSelector> selectors;
    std::vector<Declaration> declarations;
    std::vector<std::shared_ptr<MediaCondition>> media;  // all must hold
    std::string styleSet;                                // empty: a document rule
};

struct FontFace
{
    std::string family;
    std::wstring url;  // resolved; empty when the rule names none
    std::string weight;
    std::string style;
};

struct StyleSheet
{
    std::wstring url;
    std::vector<StyleRule> rules;
    std::vector<FontFace> fontFaces;
    std::vector<std::wstring> imports;    // resolved URLs of @import
    std::vector<std::wstring> imageUrls;  // resolved URLs named by url(...) in declarations, first use order
};

// Parses CSS text; relative URLs resolve against `url`.
std::shared_ptr<StyleSheet> ParseStyleSheet(const std::string& text, const std::wstring& url);

// Parses the declarations of a style attribute ("a: b; c: d").
std::vector<Declaration> ParseDeclarations(const std::string& text, const std::wstring& baseUrl);

// The text inside url(...) of a value, or empty.
std::string ExtractUrl(const std::string& value);

}  // namespace html_engine
