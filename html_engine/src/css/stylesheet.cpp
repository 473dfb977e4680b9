/*
 * Turns style sheet text into a StyleSheet: rules with selectors and declarations, imports, font
 * faces and the image URLs the declarations use. The text is first stripped of comments.
 * SheetParser then walks it block by block, handing at-rules to AtRule, which recurses into @media
 * and @set bodies and carries the enclosing conditions and style set into each rule.
 * ParseDeclarationBlock splits declaration bodies and rewrites url() references to their resolved
 * form. MediaCondition::Evaluate later decides whether a rule's conditions hold for a set of named
 * variables.
 */
#include "html_engine/src/css/stylesheet.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/url.h"
#include "html_engine/src/base/utf.h"

#include <cctype>

namespace html_engine {

namespace {

std::string StripComments(const std::string& in)
{
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    // Skip a UTF-8 byte-order mark.
    if (in.size() >= 3 && static_cast<unsigned char>(in[0]) == 0xEF && static_cast<unsigned char>(in[1]) == 0xBB &&
        static_cast<unsigned char>(in[2]) == 0xBF)
        i = 3;
    while (i < in.size())
    {
        char c = in[i];
        if (c == '"' || c == '\'')
        {
            size_t end = i + 1;
            while (end < in.size() && in[end] != c && in[end] != '\n')
            {
                if (in[end] == '\\')
                    ++end;
                ++end;
            }
            end = end < in.size() ? end + 1 : in.size();
            out.append(in, i, end - i);
            i = end;
        }
        else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*')
        {
            size_t end = in.find("*/", i + 2);
            i = end == std::string::npos ? in.size() : end + 2;
            out.push_back(' ');
        }
        else
        {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// Index of the character that closes the block opened just before `from`, honouring nesting and strings.
size_t BlockEnd(const std::string& s, size_t from)
{
    // Depth starts at 1 for the brace already opened. Quoted text is skipped, so braces inside
    // strings do not count. An unclosed block or string ends at the end of the text.
    int depth = 1;
    for (size_t i = from; i < s.size(); ++i)
    {
        char c = s[i];
        if (c == '"' || c == '\'')
        {
            size_t end = s.find(c, i + 1);
            if (end == std::string::npos)
                return s.size();
            i = end;
        }
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth == 0)
            return i;
    }
    return s.size();
}

// Trims, then removes one pair of matching outer quotes: "'a'" gives "a", while a mismatched pair
// is kept.
std::string Unquote(std::string v)
{
    v = TrimSpace(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Finds each "url(" regardless of case, resolves what lies before the next ')' against base, and
// writes it back as "url(resolved)". Each non-empty resolved URL is added to urls once. An
// unclosed "url(" leaves the rest of the value unchanged.
std::string ResolveUrlsInValue(const std::string& value, const std::wstring& base, std::vector<std::wstring>* urls)
{
    std::string out;
    size_t i = 0;
    for (;;)
    {
        size_t at = AsciiLower(value).find("url(", i);
        if (at == std::string::npos)
        {
            out.append(value, i, std::string::npos);
            return out;
        }
        size_t close = value.find(')', at + 4);
        if (close == std::string::npos)
        {
            out.append(value, i, std::string::npos);
            return out;
        }
        std::string inner = Unquote(value.substr(at + 4, close - at - 4));
        std::wstring resolved = ResolveUrl(base, DecodeUtf8(inner));
        if (urls && !resolved.empty())
        {
            bool seen = false;
            for (const auto& u : *urls)
                seen = seen || u == resolved;
            if (!seen)
                urls->push_back(resolved);
        }
        out.append(value, i, at - i);
        out += "url(" + EncodeUtf8(resolved) + ")";
        i = close + 1;
    }
}

// Splits a block body into declarations at ';' outside strings and parentheses, so a ';' inside
// url(...) stays in the value. Pieces without a colon, or with an empty name, are dropped. A
// trailing "!important", in any case and with spaces allowed, sets important and is cut from the
// value. Names are lower-cased; values keep their case.
void ParseDeclarationBlock(const std::string& body, const std::wstring& base, std::vector<Declaration>& out,
                           std::vector<std::wstring>* urls)
{
    size_t i = 0;
    while (i < body.size())
    {
        // Find the end of this declaration: ';' outside parentheses and strings.
        size_t end = i;
        int paren = 0;
        while (end < body.size())
        {
            char c = body[end];
            if (c == '"' || c == '\'')
            {
                size_t q = body.find(c, end + 1);
                end = q == std::string::npos ? body.size() : q + 1;
                continue;
            }
            if (c == '(')
                ++paren;
            else if (c == ')')
                --paren;
            else if (c == ';' && paren <= 0)
                break;
            ++end;
        }
        std::string decl = body.substr(i, end - i);
        // Can step one past the end when the last declaration has no ';', which ends the loop.
        i = end + 1;
        size_t colon = decl.find(':');
        if (colon == std::string::npos)
            continue;
        Declaration d;
        d.name = AsciiLower(TrimSpace(decl.substr(0, colon)));
        std::string value = TrimSpace(decl.substr(colon + 1));
        size_t bang = value.rfind('!');
        if (bang != std::string::npos && AsciiLower(TrimSpace(value.substr(bang + 1))) == "important")
        {
            d.important = true;
            value = TrimSpace(value.substr(0, bang));
        }
        if (d.name.empty())
            continue;
        if (AsciiLower(value).find("url(") != std::string::npos)
            value = ResolveUrlsInValue(value, base, urls);
        d.value = value;
        out.push_back(std::move(d));
    }
}

class SheetParser
{
public:
    SheetParser(const std::string& text, StyleSheet& sheet) : m_source(text), m_sheet(sheet) {}

    // Parses rules and at-rules between from and to, skipping whitespace and stray semicolons.
    // Each rule gets the media conditions and style set of the blocks around it. A rule whose
    // selector list fails to parse is dropped, but its block is still skipped, so parsing
    // continues with the next rule.
    void ParseBlock(size_t from, size_t to, const std::vector<std::shared_ptr<MediaCondition>>& media,
                    const std::string& styleSet)
    {
        size_t i = from;
        while (i < to)
        {
            while (i < to && (std::isspace(static_cast<unsigned char>(m_source[i])) || m_source[i] == ';'))
                ++i;
            if (i >= to)
                break;
            if (m_source[i] == '@')
            {
                i = AtRule(i, to, media, styleSet);
                continue;
            }
            size_t open = m_source.find('{', i);
            if (open == std::string::npos || open >= to)
                break;
            size_t close = BlockEnd(m_source, open + 1);
            // Clamping keeps a rule from running past the end of the enclosing @media or @set
            // body.
            if (close > to)
                close = to;
            StyleRule rule;
            rule.media = media;
            rule.styleSet = styleSet;
            std::string selectorText = TrimSpace(m_source.substr(i, open - i));
            if (ParseSelectorList(selectorText, rule.selectors))
            {
                ParseDeclarationBlock(m_source.substr(open + 1, close - open - 1), m_sheet.url, rule.declarations,
                                      &m_sheet.imageUrls);
                m_sheet.rules.push_back(std::move(rule));
            }
            i = close + 1;
        }
    }

private:
    // Reads the at-keyword and its prelude up to '{' or ';', stepping over quoted text, and
    // returns where parsing resumes. Of the at-rules without a block, only @import does anything.
    // Its target comes from url(...), or else from the first word unquoted, and is resolved
    // against the sheet's URL.
    size_t AtRule(size_t i, size_t to, const std::vector<std::shared_ptr<MediaCondition>>& media,
                  const std::string& styleSet)
    {
        size_t nameEnd = i + 1;
        while (nameEnd < to &&
               (std::isalnum(static_cast<unsigned char>(m_source[nameEnd])) || m_source[nameEnd] == '-'))
            ++nameEnd;
        std::string name = AsciiLower(m_source.substr(i + 1, nameEnd - i - 1));
        size_t open = nameEnd;
        while (open < to && m_source[open] != '{' && m_source[open] != ';')
        {
            if (m_source[open] == '"' || m_source[open] == '\'')
            {
                size_t q = m_source.find(m_source[open], open + 1);
                open = q == std::string::npos ? to : q;
            }
            ++open;
        }
        std::string prelude = TrimSpace(m_source.substr(nameEnd, std::min(open, to) - nameEnd));
        if (open >= to || m_source[open] == ';')
        {
            if (name == "import")
            {
                std::string target = ExtractUrl(prelude);
                if (target.empty())
                    target = Unquote(prelude.substr(0, prelude.find_first_of(" \t")));
                if (!target.empty())
                    m_sheet.imports.push_back(ResolveUrl(m_sheet.url, DecodeUtf8(target)));
            }
            return open + 1;
        }
        size_t close = BlockEnd(m_source, open + 1);
        if (close > to)
            close = to;
        // @media adds its prelude to the enclosing conditions, and @set replaces the style set for
        // its body. @font-face reads family, src, weight and style, and is kept only when it has a
        // family. Other block at-rules are skipped whole.
        if (name == "media")
        {
            auto nested = media;
            nested.push_back(std::make_shared<MediaCondition>(prelude));
            ParseBlock(open + 1, close, nested, styleSet);
        }
        else if (name == "set")
        {
            ParseBlock(open + 1, close, media, TrimSpace(prelude));
        }
        else if (name == "font-face")
        {
            std::vector<Declaration> decls;
            // Passing no URL list keeps font files out of imageUrls. The src value is already
            // resolved here, and ExtractUrl takes its first url().
            ParseDeclarationBlock(m_source.substr(open + 1, close - open - 1), m_sheet.url, decls, nullptr);
            FontFace face;
            for (const auto& d : decls)
            {
                if (d.name == "font-family")
                    face.family = Unquote(d.value);
                else if (d.name == "src")
                    face.url = DecodeUtf8(ExtractUrl(d.value));
                else if (d.name == "font-weight")
                    face.weight = d.value;
                else if (d.name == "font-style")
                    face.style = d.value;
            }
            if (!face.family.empty())
                m_sheet.fontFaces.push_back(face);
        }
        return close + 1;
    }

    const std::string& m_source;
    StyleSheet& m_sheet;
};

// Empty, "0" and "false" are false; any other value is true.
bool IsTruthy(const std::wstring& v)
{
    return !v.empty() && v != L"0" && v != L"false";
}

// Evaluates one term. An optional "not " prefix inverts the result, and outer parentheses are
// peeled off. "name == value" or "name != value" compares a variable, and a missing variable
// counts as unequal. The empty term and "all", "screen" and "only screen" are true; "print",
// "speech" and "handheld" are false. Any other word is looked up as a variable and tested with
// IsTruthy. With theme=dark, "not theme == light" is true.
bool EvaluateTerm(std::string term, const std::map<std::wstring, std::wstring>& vars)
{
    term = TrimSpace(term);
    bool negate = false;
    if (AsciiLower(term.substr(0, 4)) == "not ")
    {
        negate = true;
        term = TrimSpace(term.substr(4));
    }
    while (term.size() >= 2 && term.front() == '(' && term.back() == ')')
        term = TrimSpace(term.substr(1, term.size() - 2));
    bool result;
    size_t eq = term.find("==");
    size_t ne = term.find("!=");
    if (eq != std::string::npos || ne != std::string::npos)
    {
        size_t at = eq != std::string::npos ? eq : ne;
        std::wstring name = DecodeUtf8(TrimSpace(term.substr(0, at)));
        std::wstring value = DecodeUtf8(Unquote(term.substr(at + 2)));
        auto it = vars.find(name);
        bool equal = it != vars.end() && it->second == value;
        result = eq != std::string::npos ? equal : !equal;
    }
    else
    {
        std::string lower = AsciiLower(term);
        if (lower.empty() || lower == "all" || lower == "screen" || lower == "only screen")
            result = true;
        else if (lower == "print" || lower == "speech" || lower == "handheld")
            result = false;
        else
        {
            auto it = vars.find(DecodeUtf8(term));
            result = it != vars.end() && IsTruthy(it->second);
        }
    }
    return negate ? !result : result;
}

}  // namespace

// Splits the text into alternatives at ',', "||" or " or " outside quotes, then each alternative
// into terms at " and " or "&&". The result is true when every term of some alternative holds.
// With theme=dark, "print, screen and theme == dark" is true: "print" fails, but both terms of the
// second alternative hold. Empty text is one empty term, which is true.
bool MediaCondition::Evaluate(const std::map<std::wstring, std::wstring>& vars) const
{
    // Alternatives: ',' or "or"; terms: "and" / "&&".
    std::string text = m_text;
    std::vector<std::string> alternatives;
    size_t i = 0;
    std::string current;
    std::string lower = AsciiLower(text);
    while (i < text.size())
    {
        if (text[i] == '"' || text[i] == '\'')
        {
            size_t q = text.find(text[i], i + 1);
            size_t end = q == std::string::npos ? text.size() : q + 1;
            current.append(text, i, end - i);
            i = end;
            continue;
        }
        if (text[i] == ',' || text.compare(i, 2, "||") == 0)
        {
            alternatives.push_back(current);
            current.clear();
            i += text[i] == ',' ? 1 : 2;
            continue;
        }
        if (lower.compare(i, 4, " or ") == 0)
        {
            alternatives.push_back(current);
            current.clear();
            i += 4;
            continue;
        }
        current.push_back(text[i]);
        ++i;
    }
    alternatives.push_back(current);
    for (const auto& alt : alternatives)
    {
        bool all = true;
        std::string rest = alt;
        for (;;)
        {
            std::string lowerRest = AsciiLower(rest);
            size_t andAt = lowerRest.find(" and ");
            size_t ampAt = rest.find("&&");
            // npos is the largest size_t, so min picks whichever separator comes first, or npos
            // when neither occurs.
            size_t at = std::min(andAt, ampAt);
            std::string term = at == std::string::npos ? rest : rest.substr(0, at);
            if (!EvaluateTerm(term, vars))
            {
                all = false;
                break;
            }
            if (at == std::string::npos)
                break;
            rest = rest.substr(at + (at == andAt ? 5 : 2));
        }
        if (all)
            return true;
    }
    return false;
}

// Returns the unquoted text inside the first url(...), or an empty string when there is none or it
// is unclosed.
std::string ExtractUrl(const std::string& value)
{
    std::string lower = AsciiLower(value);
    size_t at = lower.find("url(");
    if (at == std::string::npos)
        return std::string();
    size_t close = value.find(')', at + 4);
    if (close == std::string::npos)
        return std::string();
    return Unquote(value.substr(at + 4, close - at - 4));
}

// Parsing starts at the top level with no media conditions and no style set.
std::shared_ptr<StyleSheet> ParseStyleSheet(const std::string& text, const std::wstring& url)
{
    auto sheet = std::make_shared<StyleSheet>();
    sheet->url = url;
    std::string clean = StripComments(text);
    SheetParser(clean, *sheet).ParseBlock(0, clean.size(), {}, std::string());
    return sheet;
}

// Parses a bare declaration list with no selectors or braces, resolving url() against baseUrl but
// collecting no image URLs.
std::vector<Declaration> ParseDeclarations(const std::string& text, const std::wstring& baseUrl)
{
    std::vector<Declaration> out;
    ParseDeclarationBlock(StripComments(text), baseUrl, out, nullptr);
    return out;
}

}  // namespace html_engine
