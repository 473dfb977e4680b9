#include "html_engine/src/html/html_parser.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/dom/node.h"

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <vector>

namespace html_engine {

namespace {

bool IsVoid(const std::string& tag)
{
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    for (const char* v : kVoid)
        if (tag == v)
            return true;
    return false;
}

bool IsRawText(const std::string& tag)
{
    return tag == "style" || tag == "script";
}

bool ClosesParagraph(const std::string& tag)
{
    static const char* const kBlocks[] = {"address", "article", "aside", "blockquote", "div",   "dl", "fieldset",
                                          "footer",  "form",    "h1",    "h2",         "h3",    "h4", "h5",
                                          "h6",      "header",  "hr",    "menu",       "nav",   "ol", "p",
                                          "pre",     "section", "table", "ul",         "select"};
    for (const char* b : kBlocks)
        if (tag == b)
            return true;
    return false;
}

int EntityCode(const std::wstring& name)
{
    static const std::unordered_map<std::wstring, int> kNames = {
        {L"amp", '&'},      {L"lt", '<'},       {L"gt", '>'},      {L"quot", '"'},     {L"apos", '\''},
        {L"nbsp", 0xA0},    {L"copy", 0xA9},    {L"reg", 0xAE},    {L"trade", 0x2122}, {L"hellip", 0x2026},
        {L"mdash", 0x2014}, {L"ndash", 0x2013}, {L"laquo", 0xAB},  {L"raquo", 0xBB},   {L"euro", 0x20AC},
        {L"times", 0xD7},   {L"middot", 0xB7},  {L"bull", 0x2022}, {L"lsquo", 0x2018}, {L"rsquo", 0x2019},
        {L"ldquo", 0x201C}, {L"rdquo", 0x201D}, {L"shy", 0xAD},    {L"deg", 0xB0},     {L"sect", 0xA7}};
    auto it = kNames.find(name);
    return it == kNames.end() ? -1 : it->second;
}

const size_t kMaxDepth = 256;

class TreeBuilder
{
public:
    TreeBuilder(const std::wstring& src, Node* container, bool document)
        : m_source(src), m_container(container), m_document(document)
    {
        m_stack.push_back(container);
    }

    void Run()
    {
        size_t n = m_source.size();
        while (m_pos < n)
        {
            if (m_source[m_pos] == L'<' && m_pos + 1 < n)
            {
                wchar_t c = m_source[m_pos + 1];
                if (c == L'!')
                {
                    if (m_source.compare(m_pos, 4, L"<!--") == 0)
                    {
                        size_t end = m_source.find(L"-->", m_pos + 4);
                        m_pos = end == std::wstring::npos ? n : end + 3;
                    }
                    else
                    {
                        SkipPast(L'>');
                    }
                    continue;
                }
                if (c == L'?')
                {
                    SkipPast(L'>');
                    continue;
                }
                if (c == L'/')
                {
                    EndTag();
                    continue;
                }
                if (iswalpha(c))
                {
                    StartTag();
                    continue;
                }
            }
            Text();
        }
    }

private:
    void SkipPast(wchar_t ch)
    {
        size_t end = m_source.find(ch, m_pos);
        m_pos = end == std::wstring::npos ? m_source.size() : end + 1;
    }

    Node* Current() const { return m_stack.back(); }

    void Text()
    {
        size_t end = m_source.find(L'<', m_pos + 1);
        if (end == std::wstring::npos)
            end = m_source.size();
        const size_t start = m_pos;
        m_pos = end;
        // Text without references is taken as it stands, in one copy.
        if (std::find(m_source.begin() + static_cast<std::ptrdiff_t>(start),
                      m_source.begin() + static_cast<std::ptrdiff_t>(end),
                      L'&') == m_source.begin() + static_cast<std::ptrdiff_t>(end))
            AddText(m_source.substr(start, end - start));
        else
            AddText(DecodeEntities(m_source.substr(start, end - start)));
    }

    void AddText(std::wstring text)
    {
        if (text.empty())
            return;
        Node* cur = Current();
        if (!cur->Children().empty() && cur->Children().back()->IsText())
        {
            Node* last = cur->Children().back();
            last->SetText(last->Text() + text);
            return;
        }
        cur->AppendChild(Node::CreateText(std::move(text)).Get());
    }

    void SkipSpace()
    {
        while (m_pos < m_source.size() && iswspace(m_source[m_pos]))
            ++m_pos;
    }

    void StartTag()
    {
        ++m_pos;  // '<'
        size_t start = m_pos;
        while (m_pos < m_source.size() && (iswalnum(m_source[m_pos]) || m_source[m_pos] == L'-' ||
                                           m_source[m_pos] == L'_' || m_source[m_pos] == L':'))
            ++m_pos;
        std::string tag = AsciiLower(AsciiNarrow(m_source.substr(start, m_pos - start)));
        std::vector<std::pair<std::string, std::wstring>>& attrs = m_attrs;  // kept from tag to tag
        attrs.clear();
        std::wstring classes;
        bool selfClosing = false;
        while (m_pos < m_source.size())
        {
            SkipSpace();
            if (m_pos >= m_source.size())
                break;
            wchar_t c = m_source[m_pos];
            if (c == L'>')
            {
                ++m_pos;
                break;
            }
            if (c == L'/')
            {
                ++m_pos;
                SkipSpace();
                if (m_pos < m_source.size() && m_source[m_pos] == L'>')
                {
                    selfClosing = true;
                    ++m_pos;
                    break;
                }
                continue;
            }
            if (c == L'<')
                break;  // broken markup: the next tag begins
            if (c == L'.' || c == L'#')
            {
                ++m_pos;
                size_t ns = m_pos;
                while (m_pos < m_source.size() && !iswspace(m_source[m_pos]) && m_source[m_pos] != L'>' &&
                       m_source[m_pos] != L'/' && m_source[m_pos] != L'.' && m_source[m_pos] != L'#')
                    ++m_pos;
                std::wstring name = m_source.substr(ns, m_pos - ns);
                if (name.empty())
                    continue;
                if (c == L'.')
                    classes += (classes.empty() ? L"" : L" ") + name;
                else
                    attrs.emplace_back("id", name);
                continue;
            }
            size_t ns = m_pos;
            while (m_pos < m_source.size() && !iswspace(m_source[m_pos]) && m_source[m_pos] != L'>' &&
                   m_source[m_pos] != L'=' &&
                   !(m_source[m_pos] == L'/' && m_pos + 1 < m_source.size() && m_source[m_pos + 1] == L'>') &&
                   m_source[m_pos] != L'<')
                ++m_pos;
            std::string name = AsciiLower(AsciiNarrow(m_source.substr(ns, m_pos - ns)));
            if (name.empty())
            {
                ++m_pos;
                continue;
            }
            SkipSpace();
            std::wstring value;
            if (m_pos < m_source.size() && m_source[m_pos] == L'=')
            {
                ++m_pos;
                SkipSpace();
                if (m_pos < m_source.size() && (m_source[m_pos] == L'"' || m_source[m_pos] == L'\''))
                {
                    wchar_t q = m_source[m_pos++];
                    size_t end = m_source.find(q, m_pos);
                    if (end == std::wstring::npos)
                        end = m_source.size();
                    value = DecodeEntities(m_source.substr(m_pos, end - m_pos));
                    m_pos = end < m_source.size() ? end + 1 : end;
                }
                else
                {
                    size_t vs = m_pos;
                    while (m_pos < m_source.size() && !iswspace(m_source[m_pos]) && m_source[m_pos] != L'>')
                        ++m_pos;
                    value = DecodeEntities(m_source.substr(vs, m_pos - vs));
                }
            }
            if (name == "class" && !classes.empty())
            {
                classes = value + L" " + classes;
                continue;
            }
            bool dup = false;
            for (const auto& a : attrs)
                dup = dup || a.first == name;
            if (!dup)
                attrs.emplace_back(name, value);
        }
        if (!classes.empty())
        {
            bool merged = false;
            for (auto& a : attrs)
                if (a.first == "class")
                {
                    a.second += L" " + classes;
                    merged = true;
                }
            if (!merged)
                attrs.emplace_back("class", classes);
        }

        if (tag == "html" && m_document)
        {
            for (auto& a : attrs)
                if (!m_container->Attribute(a.first))
                    m_container->SetAttribute(a.first, a.second);
            return;
        }
        CloseImplied(tag);
        const NodeRef el = Node::CreateElement(tag);
        for (auto& a : attrs)
            el->SetAttribute(a.first, std::move(a.second));
        Current()->AppendChild(el.Get());
        if (IsRawText(tag))
        {
            if (!selfClosing)
            {
                std::wstring close = L"</" + std::wstring(tag.begin(), tag.end());
                size_t end = m_pos;
                for (;;)
                {
                    end = m_source.find(L"</", end);
                    if (end == std::wstring::npos)
                        break;
                    if (AsciiLower(AsciiNarrow(m_source.substr(end, close.size()))) == AsciiLower(AsciiNarrow(close)))
                        break;
                    end += 2;
                }
                if (end == std::wstring::npos)
                    end = m_source.size();
                std::wstring body = m_source.substr(m_pos, end - m_pos);
                if (!body.empty())
                    el->AppendChild(Node::CreateText(body).Get());
                m_pos = end;
                if (m_pos < m_source.size())
                    SkipPast(L'>');
            }
            return;
        }
        // Deeper nesting than any page needs stays at this depth (keeps the tree walks' recursion bounded).
        if (!selfClosing && !IsVoid(tag) && m_stack.size() < kMaxDepth)
            m_stack.push_back(el.Get());
    }

    void CloseImplied(const std::string& tag)
    {
        auto closeIfOpen = [&](const char* which, std::initializer_list<const char*> stoppers) {
            for (size_t i = m_stack.size(); i-- > 1;)
            {
                const std::string& t = m_stack[i]->Tag();
                if (t == which)
                {
                    m_stack.resize(i);
                    return;
                }
                for (const char* s : stoppers)
                    if (t == s)
                        return;
            }
        };
        if (ClosesParagraph(tag) && m_stack.size() > 1 && Current()->Tag() == "p")
            m_stack.pop_back();
        if (tag == "li")
            closeIfOpen("li", {"ul", "ol"});
        else if (tag == "option")
            closeIfOpen("option", {"select"});
        else if (tag == "tr")
            closeIfOpen("tr", {"table"});
        else if (tag == "td" || tag == "th")
        {
            closeIfOpen("td", {"tr", "table"});
            closeIfOpen("th", {"tr", "table"});
        }
    }

    void EndTag()
    {
        m_pos += 2;
        size_t start = m_pos;
        while (m_pos < m_source.size() && m_source[m_pos] != L'>' && !iswspace(m_source[m_pos]))
            ++m_pos;
        std::string tag = AsciiLower(AsciiNarrow(m_source.substr(start, m_pos - start)));
        SkipPast(L'>');
        if (tag == "br")
        {
            Current()->AppendChild(Node::CreateElement("br").Get());
            return;
        }
        for (size_t i = m_stack.size(); i-- > 1;)
        {
            if (m_stack[i]->Tag() == tag)
            {
                m_stack.resize(i);
                return;
            }
        }
    }

    const std::wstring& m_source;
    Node* m_container;
    bool m_document;
    size_t m_pos = 0;
    std::vector<Node*> m_stack;
    std::vector<std::pair<std::string, std::wstring>> m_attrs;
};

bool IsHex(wchar_t c)
{
    return iswxdigit(c) != 0;
}

void Escape(const std::wstring& text, bool attribute, std::wstring& out)
{
    for (wchar_t c : text)
    {
        switch (c)
        {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            if (attribute)
                out += L"&quot;";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
}

void Serialize(const Node* node, std::wstring& out)
{
    if (node->IsText())
    {
        const Node* p = node->Parent();
        if (p && (p->Tag() == "style" || p->Tag() == "script"))
            out += node->Text();
        else
            Escape(node->Text(), false, out);
        return;
    }
    std::wstring tag(node->Tag().begin(), node->Tag().end());
    out += L'<';
    out += tag;
    for (const auto& a : node->Attributes())
    {
        out += L' ';
        out += std::wstring(a.first->begin(), a.first->end());
        out += L"=\"";
        Escape(a.second, true, out);
        out += L'"';
    }
    if (IsVoid(node->Tag()))
    {
        out += L" />";
        return;
    }
    out += L'>';
    for (const Node* c : node->Children())
        Serialize(c, out);
    out += L"</";
    out += tag;
    out += L'>';
}

}  // namespace

std::wstring DecodeEntities(const std::wstring& text)
{
    if (text.find(L'&') == std::wstring::npos)
        return text;
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        wchar_t c = text[i];
        if (c != L'&')
        {
            out += c;
            ++i;
            continue;
        }
        size_t semi = text.find(L';', i + 1);
        if (semi != std::wstring::npos && semi - i <= 12 && semi > i + 1)
        {
            std::wstring name = text.substr(i + 1, semi - i - 1);
            if (name[0] == L'#')
            {
                bool hex = name.size() > 1 && (name[1] == L'x' || name[1] == L'X');
                std::wstring digits = name.substr(hex ? 2 : 1);
                bool valid = !digits.empty();
                for (wchar_t d : digits)
                    valid = valid && (hex ? IsHex(d) : iswdigit(d) != 0);
                if (valid)
                {
                    AppendCodePoint(out, static_cast<uint32_t>(std::min<unsigned long>(
                                             std::wcstoul(digits.c_str(), nullptr, hex ? 16 : 10), 0x110000)));
                    i = semi + 1;
                    continue;
                }
            }
            else
            {
                int code = EntityCode(name);
                if (code >= 0)
                {
                    AppendCodePoint(out, static_cast<uint32_t>(code));
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

void ParseDocument(const std::wstring& source, Node* root)
{
    TreeBuilder(source, root, true).Run();
}

void ParseFragment(const std::wstring& source, Node* container)
{
    TreeBuilder(source, container, false).Run();
}

std::wstring SerializeHtml(const Node* node, bool outer)
{
    std::wstring out;
    if (outer)
        Serialize(node, out);
    else
        for (const Node* c : node->Children())
            Serialize(c, out);
    return out;
}

}  // namespace html_engine
