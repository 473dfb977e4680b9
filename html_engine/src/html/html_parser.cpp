/*
 * Builds a node tree from HTML text in one forward pass, and writes trees back out as HTML.
 * TreeBuilder reads the source with one position, m_pos, and goes at each `<` to comments, end
 * tags or start tags, otherwise to text. The open elements sit on m_stack with the container at
 * its bottom, and new nodes go under the top one. Each start tag reads its attributes into
 * m_attributes, which MakeElement or GiveAttributesToRoot then use. DecodeEntities serves both
 * text and attribute values, and Serialize writes a tree back, escaping its text except under
 * style and script.
 */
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

// Void elements never take content: the builder does not push them, and Serialize writes them as
// `<tag />` with no children or end tag.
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

// A start tag named here ends a p only when that p is the current element (see CloseImplied); "p"
// is in the list, so `<p>a<p>b` gives two sibling paragraphs.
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

// Names are matched exactly, so `&AMP;` is unknown; -1 means unknown, and every listed code is
// positive.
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

bool IsTagNameCharacter(wchar_t ch)
{
    return iswalnum(ch) || ch == L'-' || ch == L'_' || ch == L':';
}

bool EndsShorthand(wchar_t ch)
{
    return iswspace(ch) || ch == L'>' || ch == L'/' || ch == L'.' || ch == L'#';
}

class TreeBuilder
{
public:
    TreeBuilder(const std::wstring& source, Node* container, bool document)
        : m_source(source), m_container(container), m_document(document)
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
                    // A comment is dropped, and an unclosed one swallows the rest of the source;
                    // other `<!` markup, such as a doctype, is skipped to its first `>`.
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
            // Reached for a `<` that is the last character or is not followed by `!`, `?`, `/` or
            // a letter, as in `a < b`; Text keeps that `<` as text.
            Text();
        }
    }

private:
    typedef std::pair<std::string, std::wstring> Attribute;

    void SkipPast(wchar_t ch)
    {
        size_t end = m_source.find(ch, m_pos);
        m_pos = end == std::wstring::npos ? m_source.size() : end + 1;
    }

    Node* Current() const { return m_stack.back(); }

    void Text()
    {
        // The search starts one past m_pos, so a `<` that begins no tag becomes text rather than
        // being found again, which would leave m_pos where it is and stall Run.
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

    // Text is merged into a last child that is text, so `1 < 2`, which Text reads in two pieces,
    // ends as one text node.
    void AddText(std::wstring text)
    {
        if (text.empty())
            return;
        Node* current = Current();
        if (!current->Children().empty() && current->Children().back()->IsText())
        {
            Node* last = current->Children().back();
            last->SetText(last->Text() + text);
            return;
        }
        current->AppendChild(Node::CreateText(std::move(text)).Get());
    }

    void SkipSpace()
    {
        while (m_pos < m_source.size() && iswspace(m_source[m_pos]))
            ++m_pos;
    }

    bool At(wchar_t ch) const { return m_pos < m_source.size() && m_source[m_pos] == ch; }

    // The name read from `start` to here, in lower case.
    std::string NameFrom(size_t start) const { return AsciiLower(AsciiNarrow(m_source.substr(start, m_pos - start))); }

    // A start tag: its element goes into the tree (for <html> in a page, its attributes to the root).
    void StartTag()
    {
        ++m_pos;  // '<'
        const std::string tag = ReadTagName();
        const bool selfClosing = ReadAttributes();
        if (tag == "html" && m_document)
        {
            GiveAttributesToRoot();
            return;
        }
        CloseImplied(tag);
        // m_stack keeps bare pointers; the reference held by the parent's child list keeps each
        // open element alive after `element` goes out of scope.
        const NodeRef element = MakeElement(tag);
        Current()->AppendChild(element.Get());
        if (selfClosing || IsVoid(tag))
            return;  // no content
        // Raw-text content is read here up to and past its end tag, so the element is not pushed.
        // At the depth limit an element is appended but not pushed either, so its content becomes
        // its following siblings.
        if (IsRawText(tag))
            ReadRawText(element.Get(), tag);
        // Deeper nesting than any page needs stays at this depth (keeps the tree walks' recursion bounded).
        else if (m_stack.size() < kMaxDepth)
            m_stack.push_back(element.Get());
    }

    // Reads letters, digits, `-`, `_` and `:`; Run calls StartTag only with a letter after the
    // `<`, so the name is never empty.
    std::string ReadTagName()
    {
        const size_t start = m_pos;
        while (m_pos < m_source.size() && IsTagNameCharacter(m_source[m_pos]))
            ++m_pos;
        return NameFrom(start);
    }

    // The attributes of a start tag after its name, up to its end, into m_attributes; true when the tag
    // closes itself (`/>`).
    bool ReadAttributes()
    {
        m_attributes.clear();
        std::wstring shorthandClasses;  // of the `.name` shorthands, in order
        bool selfClosing = false;
        // Example: `<div.a#x class=c>` collects the class a and the id x, then folds class c in
        // front, ending with id x and class "c a".
        while (MoveToNextAttribute(selfClosing))
        {
            if (At(L'.') || At(L'#'))
                ReadShorthand(shorthandClasses);
            else
                ReadAttribute(shorthandClasses);
        }
        AddShorthandClasses(shorthandClasses);
        return selfClosing;
    }

    // Passes over space and a `/` inside a tag to the next attribute. False at the tag's end: past its `>`
    // or `/>` (then selfClosing is set), before the `<` of the next tag in broken markup, or at the end of
    // the source.
    bool MoveToNextAttribute(bool& selfClosing)
    {
        for (;;)
        {
            SkipSpace();
            // Stopping before a `<` without taking it lets Run start the next tag there: `<a <b>`
            // gives an a and a b.
            if (m_pos >= m_source.size() || At(L'<'))
                return false;
            if (At(L'>'))
            {
                ++m_pos;
                return false;
            }
            if (!At(L'/'))
                return true;
            ++m_pos;
            SkipSpace();
            if (At(L'>'))
            {
                ++m_pos;
                selfClosing = true;
                return false;
            }
        }
    }

    // `.name` adds a class, `#name` gives the id.
    void ReadShorthand(std::wstring& shorthandClasses)
    {
        // The caller has checked that kind is `.` or `#`. A name ends at white space, `>`, `/`,
        // `.` or `#`, so `.a.b` gives two classes; an empty name, as in `..a`, adds nothing, yet
        // m_pos has moved past the first `.`.
        const wchar_t kind = m_source[m_pos++];
        const size_t start = m_pos;
        while (m_pos < m_source.size() && !EndsShorthand(m_source[m_pos]))
            ++m_pos;
        std::wstring name = m_source.substr(start, m_pos - start);
        if (name.empty())
            return;
        if (kind == L'.')
            shorthandClasses += (shorthandClasses.empty() ? L"" : L" ") + name;
        else
            m_attributes.emplace_back("id", std::move(name));
    }

    // name, name=value, name='value' or name="value". The first attribute of a name counts; a class
    // attribute after class shorthands goes before their classes.
    void ReadAttribute(std::wstring& shorthandClasses)
    {
        std::string name = ReadAttributeName();
        if (name.empty())
        {
            ++m_pos;  // a stray '='
            return;
        }
        std::wstring value = ReadAttributeValue();
        // Folding the value in front gives the same order either way: `<div.a class=c>` and `<div
        // class=c .a>` both end with class "c a".
        if (name == "class" && !shorthandClasses.empty())
            shorthandClasses = value + L" " + shorthandClasses;
        else if (!HasAttribute(name))
            m_attributes.emplace_back(std::move(name), std::move(value));
    }

    std::string ReadAttributeName()
    {
        const size_t start = m_pos;
        while (m_pos < m_source.size() && !AtAttributeNameEnd())
            ++m_pos;
        return NameFrom(start);
    }

    // A `/` ends the name only where it starts `/>`, so `a/b` stays one name.
    bool AtAttributeNameEnd() const
    {
        const wchar_t ch = m_source[m_pos];
        return iswspace(ch) || ch == L'>' || ch == L'=' || ch == L'<' ||
               (ch == L'/' && m_pos + 1 < m_source.size() && m_source[m_pos + 1] == L'>');
    }

    // The value after an attribute's name (`= value`, quoted or not), its references decoded; empty when
    // there is none.
    std::wstring ReadAttributeValue()
    {
        SkipSpace();
        if (!At(L'='))
            return std::wstring();
        ++m_pos;
        SkipSpace();
        if (At(L'"') || At(L'\''))
            return ReadQuotedValue();
        const size_t start = m_pos;
        // An unquoted value runs to white space or `>`, so a `/` just before `>` belongs to it:
        // `<a href=x/>` gives href "x/" and does not close itself.
        while (m_pos < m_source.size() && !iswspace(m_source[m_pos]) && m_source[m_pos] != L'>')
            ++m_pos;
        return DecodeEntities(m_source.substr(start, m_pos - start));
    }

    // A value in quotes; an unclosed one runs to the end of the source.
    std::wstring ReadQuotedValue()
    {
        // The opening quote decides the closing one, so the other kind may appear inside, as in
        // `title="it's"`.
        const wchar_t quote = m_source[m_pos++];
        size_t end = m_source.find(quote, m_pos);
        if (end == std::wstring::npos)
            end = m_source.size();
        std::wstring value = DecodeEntities(m_source.substr(m_pos, end - m_pos));
        m_pos = end < m_source.size() ? end + 1 : end;
        return value;
    }

    bool HasAttribute(const std::string& name) const
    {
        return std::any_of(m_attributes.begin(), m_attributes.end(),
                           [&name](const Attribute& attribute) { return attribute.first == name; });
    }

    // The shorthands' classes join the class attribute, or make it.
    void AddShorthandClasses(const std::wstring& shorthandClasses)
    {
        if (shorthandClasses.empty())
            return;
        for (Attribute& attribute : m_attributes)
            if (attribute.first == "class")
            {
                attribute.second += L" " + shorthandClasses;
                return;
            }
        m_attributes.emplace_back("class", shorthandClasses);
    }

    // The attributes of an <html> tag go to the page's root, but for those it has already.
    void GiveAttributesToRoot()
    {
        // Attributes the root already has, from before the parse or from an earlier <html> tag,
        // are kept, so the first value of each name wins.
        for (const Attribute& attribute : m_attributes)
            if (!m_container->Attribute(attribute.first))
                m_container->SetAttribute(attribute.first, attribute.second);
    }

    NodeRef MakeElement(const std::string& tag)
    {
        NodeRef element = Node::CreateElement(tag);
        // The values are moved out; ReadAttributes clears the vector before the next tag reads
        // into it.
        for (Attribute& attribute : m_attributes)
            element->SetAttribute(attribute.first, std::move(attribute.second));
        return element;
    }

    // The text of a style or script element as written, up to its end tag.
    void ReadRawText(Node* element, const std::string& tag)
    {
        // Tags and references inside are not parsed: the content becomes one text node as written,
        // which Serialize writes back unescaped. Without an end tag it runs to the end of the
        // source, and empty content makes no node.
        const size_t end = FindEndTag(tag);
        if (end > m_pos)
            element->AppendChild(Node::CreateText(m_source.substr(m_pos, end - m_pos)).Get());
        m_pos = end;
        if (m_pos < m_source.size())
            SkipPast(L'>');
    }

    // Where the end tag of `tag` (lower case), in any case, begins; the end of the source when there is none.
    size_t FindEndTag(const std::string& tag) const
    {
        const std::string endTag = "</" + tag;
        // Only `</` and the name's length are compared, in lower case; whatever follows up to `>`
        // is passed over by SkipPast in ReadRawText. Example: for script, `</SCRIPT >` matches at
        // its `<`.
        for (size_t at = m_source.find(L"</", m_pos); at != std::wstring::npos; at = m_source.find(L"</", at + 2))
            if (AsciiLower(AsciiNarrow(m_source.substr(at, endTag.size()))) == endTag)
                return at;
        return m_source.size();
    }

    void CloseImplied(const std::string& tag)
    {
        auto closeIfOpen = [&](const char* which, std::initializer_list<const char*> stoppers) {
            // Walks from the top down to index 1, never the container. Meeting `which` first
            // closes it and all above it; meeting a stopper first closes nothing. Example: [root,
            // ul, li, b] with a new li becomes [root, ul]; [root, ul, li, ul] stops at the inner
            // ul, so the new li goes into it.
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
        // Only a p on top is closed: in `<p><b>x<div>` the p stays open, because b is the current
        // element.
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
            // Both are tried, so a new cell ends an open td or th in the same row, whichever it
            // is.
            closeIfOpen("td", {"tr", "table"});
            closeIfOpen("th", {"tr", "table"});
        }
    }

    void EndTag()
    {
        m_pos += 2;
        const size_t start = m_pos;
        while (m_pos < m_source.size() && m_source[m_pos] != L'>' && !iswspace(m_source[m_pos]))
            ++m_pos;
        const std::string tag = NameFrom(start);
        SkipPast(L'>');
        if (tag == "br")
        {
            Current()->AppendChild(Node::CreateElement("br").Get());
            return;
        }
        // The nearest open element of that name closes along with all above it, so `<b><i>x</b>`
        // closes i as well; a name that is not open, or the container's, is ignored.
        for (size_t i = m_stack.size(); i-- > 1;)
        {
            if (m_stack[i]->Tag() == tag)
            {
                m_stack.resize(i);
                return;
            }
        }
    }

    // Held by reference, so the builder must not outlive the source; ParseDocument and
    // ParseFragment use it only as a temporary.
    const std::wstring& m_source;
    Node* m_container;
    bool m_document;
    size_t m_pos = 0;
    std::vector<Node*> m_stack;  // the open elements, the container first
    // The attributes of the start tag being read, by lower-case name (one vector from tag to tag, for its
    // storage).
    std::vector<Attribute> m_attributes;
};

bool IsHex(wchar_t c)
{
    return iswxdigit(c) != 0;
}

// `"` is escaped only in attribute values, which Serialize always puts in double quotes; `'` is
// never escaped.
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

// Recurses once per level of nesting. Text under style or script goes out as written, as
// ReadRawText took it undecoded; other text is escaped.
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
        // A reference needs a `;` at most 12 characters after the `&`, with a name between, so
        // names run to 11 characters. Example: in `&&amp;` the first `&` finds the name `&amp`,
        // unknown, so a plain `&` is written and `&amp;` then decodes to `&`.
        size_t semi = text.find(L';', i + 1);
        if (semi != std::wstring::npos && semi - i <= 12 && semi > i + 1)
        {
            std::wstring name = text.substr(i + 1, semi - i - 1);
            if (name[0] == L'#')
            {
                // `&#x41;` and `&#65;` both give 0x41; every digit must suit its base, so `&#;`
                // and `&#x;` stay as written.
                bool hex = name.size() > 1 && (name[1] == L'x' || name[1] == L'X');
                std::wstring digits = name.substr(hex ? 2 : 1);
                bool valid = !digits.empty();
                for (wchar_t d : digits)
                    valid = valid && (hex ? IsHex(d) : iswdigit(d) != 0);
                if (valid)
                {
                    // A number above 0x10FFFF, or one too large for wcstoul, reaches
                    // AppendCodePoint as 0x110000.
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
        // An unrecognised `&` is copied and scanning resumes one character on, so the rest of a
        // bad reference is copied as plain text.
        out += c;
        ++i;
    }
    return out;
}

void ParseDocument(const std::wstring& source, Node* root)
{
    // true makes an <html> start tag give root its attributes instead of adding an element;
    // ParseFragment passes false.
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
