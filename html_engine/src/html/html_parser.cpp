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
    static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                        "link", "meta", "param", "source", "track", "wbr"};
    for (const char* v : kVoid)
        if (tag == v)
            return true;
    return false;
}

bool IsRawText(const std::string& tag) { return tag == "style" || tag == "script"; }

bool ClosesParagraph(const std::string& tag)
{
    static const char* const kBlocks[] = {"address", "article", "aside", "blockquote", "div", "dl",
                                          "fieldset", "footer", "form", "h1", "h2", "h3", "h4", "h5",
                                          "h6", "header", "hr", "menu", "nav", "ol", "p", "pre",
                                          "section", "table", "ul", "select"};
    for (const char* b : kBlocks)
        if (tag == b)
            return true;
    return false;
}

int EntityCode(const std::wstring& name)
{
    static const std::unordered_map<std::wstring, int> kNames = {
        {L"amp", '&'},     {L"lt", '<'},       {L"gt", '>'},       {L"quot", '"'},    {L"apos", '\''},
        {L"nbsp", 0xA0},   {L"copy", 0xA9},    {L"reg", 0xAE},     {L"trade", 0x2122}, {L"hellip", 0x2026},
        {L"mdash", 0x2014}, {L"ndash", 0x2013}, {L"laquo", 0xAB},   {L"raquo", 0xBB},  {L"euro", 0x20AC},
        {L"times", 0xD7},  {L"middot", 0xB7},  {L"bull", 0x2022},  {L"lsquo", 0x2018}, {L"rsquo", 0x2019},
        {L"ldquo", 0x201C}, {L"rdquo", 0x201D}, {L"shy", 0xAD},    {L"deg", 0xB0},    {L"sect", 0xA7}};
    auto it = kNames.find(name);
    return it == kNames.end() ? -1 : it->second;
}

const size_t kMaxDepth = 256;

class TreeBuilder
{
public:
    TreeBuilder(const std::wstring& src, Node* container, bool document)
        : s_(src), container_(container), document_(document)
    {
        stack_.push_back(container);
    }

    void Run()
    {
        size_t n = s_.size();
        while (pos_ < n)
        {
            if (s_[pos_] == L'<' && pos_ + 1 < n)
            {
                wchar_t c = s_[pos_ + 1];
                if (c == L'!')
                {
                    if (s_.compare(pos_, 4, L"<!--") == 0)
                    {
                        size_t end = s_.find(L"-->", pos_ + 4);
                        pos_ = end == std::wstring::npos ? n : end + 3;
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
        size_t end = s_.find(ch, pos_);
        pos_ = end == std::wstring::npos ? s_.size() : end + 1;
    }

    Node* Current() const { return stack_.back(); }

    void Text()
    {
        size_t end = s_.find(L'<', pos_ + 1);
        if (end == std::wstring::npos)
            end = s_.size();
        const size_t start = pos_;
        pos_ = end;
        // Text without references is taken as it stands, in one copy.
        if (std::find(s_.begin() + static_cast<std::ptrdiff_t>(start), s_.begin() + static_cast<std::ptrdiff_t>(end), L'&') ==
            s_.begin() + static_cast<std::ptrdiff_t>(end))
            AddText(s_.substr(start, end - start));
        else
            AddText(DecodeEntities(s_.substr(start, end - start)));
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
        Node* t = Node::CreateText(std::move(text));
        cur->AppendChild(t);
        t->Release();
    }

    void SkipSpace()
    {
        while (pos_ < s_.size() && iswspace(s_[pos_]))
            ++pos_;
    }

    void StartTag()
    {
        ++pos_;  // '<'
        size_t start = pos_;
        while (pos_ < s_.size() && (iswalnum(s_[pos_]) || s_[pos_] == L'-' || s_[pos_] == L'_' || s_[pos_] == L':'))
            ++pos_;
        std::string tag = AsciiLower(AsciiNarrow(s_.substr(start, pos_ - start)));
        std::vector<std::pair<std::string, std::wstring>>& attrs = attrs_;   // kept from tag to tag
        attrs.clear();
        std::wstring classes;
        bool selfClosing = false;
        while (pos_ < s_.size())
        {
            SkipSpace();
            if (pos_ >= s_.size())
                break;
            wchar_t c = s_[pos_];
            if (c == L'>')
            {
                ++pos_;
                break;
            }
            if (c == L'/')
            {
                ++pos_;
                SkipSpace();
                if (pos_ < s_.size() && s_[pos_] == L'>')
                {
                    selfClosing = true;
                    ++pos_;
                    break;
                }
                continue;
            }
            if (c == L'<')
                break;  // broken markup: the next tag begins
            if (c == L'.' || c == L'#')
            {
                ++pos_;
                size_t ns = pos_;
                while (pos_ < s_.size() && !iswspace(s_[pos_]) && s_[pos_] != L'>' && s_[pos_] != L'/' &&
                       s_[pos_] != L'.' && s_[pos_] != L'#')
                    ++pos_;
                std::wstring name = s_.substr(ns, pos_ - ns);
                if (name.empty())
                    continue;
                if (c == L'.')
                    classes += (classes.empty() ? L"" : L" ") + name;
                else
                    attrs.emplace_back("id", name);
                continue;
            }
            size_t ns = pos_;
            while (pos_ < s_.size() && !iswspace(s_[pos_]) && s_[pos_] != L'>' && s_[pos_] != L'=' &&
                   !(s_[pos_] == L'/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == L'>') && s_[pos_] != L'<')
                ++pos_;
            std::string name = AsciiLower(AsciiNarrow(s_.substr(ns, pos_ - ns)));
            if (name.empty())
            {
                ++pos_;
                continue;
            }
            SkipSpace();
            std::wstring value;
            if (pos_ < s_.size() && s_[pos_] == L'=')
            {
                ++pos_;
                SkipSpace();
                if (pos_ < s_.size() && (s_[pos_] == L'"' || s_[pos_] == L'\''))
                {
                    wchar_t q = s_[pos_++];
                    size_t end = s_.find(q, pos_);
                    if (end == std::wstring::npos)
                        end = s_.size();
                    value = DecodeEntities(s_.substr(pos_, end - pos_));
                    pos_ = end < s_.size() ? end + 1 : end;
                }
                else
                {
                    size_t vs = pos_;
                    while (pos_ < s_.size() && !iswspace(s_[pos_]) && s_[pos_] != L'>')
                        ++pos_;
                    value = DecodeEntities(s_.substr(vs, pos_ - vs));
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

        if (tag == "html" && document_)
        {
            for (auto& a : attrs)
                if (!container_->Attribute(a.first))
                    container_->SetAttribute(a.first, a.second);
            return;
        }
        CloseImplied(tag);
        Node* el = Node::CreateElement(tag);
        for (auto& a : attrs)
            el->SetAttribute(a.first, std::move(a.second));
        Current()->AppendChild(el);
        el->Release();
        if (IsRawText(tag))
        {
            if (!selfClosing)
            {
                std::wstring close = L"</" + std::wstring(tag.begin(), tag.end());
                size_t end = pos_;
                for (;;)
                {
                    end = s_.find(L"</", end);
                    if (end == std::wstring::npos)
                        break;
                    if (AsciiLower(AsciiNarrow(s_.substr(end, close.size()))) == AsciiLower(AsciiNarrow(close)))
                        break;
                    end += 2;
                }
                if (end == std::wstring::npos)
                    end = s_.size();
                std::wstring body = s_.substr(pos_, end - pos_);
                if (!body.empty())
                {
                    Node* t = Node::CreateText(body);
                    el->AppendChild(t);
                    t->Release();
                }
                pos_ = end;
                if (pos_ < s_.size())
                    SkipPast(L'>');
            }
            return;
        }
        // Deeper nesting than any page needs stays at this depth (keeps the tree walks' recursion bounded).
        if (!selfClosing && !IsVoid(tag) && stack_.size() < kMaxDepth)
            stack_.push_back(el);
    }

    void CloseImplied(const std::string& tag)
    {
        auto closeIfOpen = [&](const char* which, std::initializer_list<const char*> stoppers) {
            for (size_t i = stack_.size(); i-- > 1;)
            {
                const std::string& t = stack_[i]->Tag();
                if (t == which)
                {
                    stack_.resize(i);
                    return;
                }
                for (const char* s : stoppers)
                    if (t == s)
                        return;
            }
        };
        if (ClosesParagraph(tag) && stack_.size() > 1 && Current()->Tag() == "p")
            stack_.pop_back();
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
        pos_ += 2;
        size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != L'>' && !iswspace(s_[pos_]))
            ++pos_;
        std::string tag = AsciiLower(AsciiNarrow(s_.substr(start, pos_ - start)));
        SkipPast(L'>');
        if (tag == "br")
        {
            Node* br = Node::CreateElement("br");
            Current()->AppendChild(br);
            br->Release();
            return;
        }
        for (size_t i = stack_.size(); i-- > 1;)
        {
            if (stack_[i]->Tag() == tag)
            {
                stack_.resize(i);
                return;
            }
        }
    }

    const std::wstring& s_;
    Node* container_;
    bool document_;
    size_t pos_ = 0;
    std::vector<Node*> stack_;
    std::vector<std::pair<std::string, std::wstring>> attrs_;
};

bool IsHex(wchar_t c) { return iswxdigit(c) != 0; }

void Escape(const std::wstring& text, bool attribute, std::wstring& out)
{
    for (wchar_t c : text)
    {
        switch (c)
        {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"':
            if (attribute)
                out += L"&quot;";
            else
                out += c;
            break;
        default: out += c;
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
                    AppendCodePoint(out, static_cast<uint32_t>(std::min<unsigned long>(std::wcstoul(digits.c_str(), nullptr, hex ? 16 : 10), 0x110000)));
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
