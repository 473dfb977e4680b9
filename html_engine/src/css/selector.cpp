/*
 * Parses selector text into ComplexSelector values and matches them against DOM nodes.
 * SelectorParser walks the text with one cursor and builds a list of complex selectors. Each
 * complex selector is a chain of compound selectors joined by combinators, and its specificity is
 * scored once the chain parses. Matching runs right to left: Matches starts at the last compound
 * (the subject), and MatchFrom climbs to the parent or to ancestors for each combinator.
 * MatchesCompound checks tag, id, classes, attribute conditions and pseudo-classes in turn. Any
 * parse failure rejects the whole list.
 */
#include "html_engine/src/css/selector.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/dom/element_state.h"
#include "html_engine/src/dom/node.h"

#include <cctype>

namespace html_engine {

namespace {

// Bytes at or above 0x80 count as name characters, so UTF-8 encoded non-ASCII names pass through
// byte by byte.
bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

class SelectorParser
{
public:
    // Keeps only a reference to the text, so the string must outlive the parser; ParseSelectorList
    // holds it for the whole parse.
    explicit SelectorParser(const std::string& s) : m_source(s) {}

    // Reads complex selectors separated by commas until the text ends. A selector that fails, or
    // any character other than a comma after one, fails the list: "a, b" yields two selectors,
    // while in "a b )" the ')' cannot start a compound and the parse fails.
    bool ParseList(std::vector<ComplexSelector>& out)
    {
        for (;;)
        {
            SkipSpace();
            ComplexSelector complex;
            if (!ParseComplex(complex))
                return false;
            out.push_back(std::move(complex));
            SkipSpace();
            if (m_pos >= m_source.size())
                return true;
            if (m_source[m_pos] != ',')
                return false;
            ++m_pos;
        }
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_source.size() && std::isspace(static_cast<unsigned char>(m_source[m_pos])))
            ++m_pos;
    }

    // Reads a run of name characters in which a backslash escapes whatever character follows. The
    // backslashes are then dropped, so "a\.b" gives "a.b". The result may be empty, and callers
    // treat that as a missing name.
    std::string Name()
    {
        size_t start = m_pos;
        if (m_pos < m_source.size() && m_source[m_pos] == '\\')
            ++m_pos;
        while (m_pos < m_source.size() && (IsNameChar(m_source[m_pos]) || m_source[m_pos] == '\\'))
        {
            if (m_source[m_pos] == '\\')
                ++m_pos;
            ++m_pos;
        }
        std::string raw = m_source.substr(start, m_pos - start);
        std::string name;
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;
            name.push_back(raw[i]);
        }
        return name;
    }

    bool ParseComplex(ComplexSelector& complex)
    {
        CompoundSelector first;
        if (!ParseCompound(first))
            return false;
        complex.parts.push_back(std::move(first));
        for (;;)
        {
            size_t before = m_pos;
            SkipSpace();
            // Whitespace alone means the descendant combinator, so it is noted before skipping.
            // With no whitespace and no '>', the character left after a compound, as in "a)",
            // fails the selector.
            bool hadSpace = m_pos > before;
            if (m_pos >= m_source.size() || m_source[m_pos] == ',')
                break;
            ComplexSelector::Combinator comb = ComplexSelector::Descendant;
            if (m_source[m_pos] == '>')
            {
                comb = ComplexSelector::Child;
                ++m_pos;
                SkipSpace();
            }
            else if (m_source[m_pos] == '+' || m_source[m_pos] == '~')
            {
                return false;  // sibling combinators are not supported
            }
            else if (!hadSpace)
            {
                return false;
            }
            CompoundSelector next;
            if (!ParseCompound(next))
                return false;
            complex.combinators.push_back(comb);
            complex.parts.push_back(std::move(next));
        }
        // Specificity packs the counts into one int. Each id adds 10000; each class, attribute
        // condition or pseudo-class adds 100; each tag adds 1. So "div#main .item:hover" scores
        // 10000 + 2×100 + 1 = 10201. The universal selector adds nothing.
        int ids = 0, classes = 0, types = 0;
        for (const auto& p : complex.parts)
        {
            ids += p.id.empty() ? 0 : 1;
            classes += static_cast<int>(p.classes.size() + p.attributes.size() + p.pseudos.size());
            types += p.tag.empty() ? 0 : 1;
        }
        complex.specificity = ids * 10000 + classes * 100 + types;
        return true;
    }

    // Reads an optional tag or '*', then any number of #id, .class, [attr] and :pseudo parts,
    // stopping at the first other character. It returns false when nothing was read, so an empty
    // compound, such as after a trailing '>', fails. A second #id replaces the first.
    bool ParseCompound(CompoundSelector& c)
    {
        bool any = false;
        if (m_pos < m_source.size() && m_source[m_pos] == '*')
        {
            ++m_pos;
            any = true;
        }
        else if (m_pos < m_source.size() && IsNameChar(m_source[m_pos]))
        {
            // Type names are lower-cased here; ids and class names keep their case.
            c.tag = AsciiLower(Name());
            any = true;
        }
        while (m_pos < m_source.size())
        {
            char ch = m_source[m_pos];
            if (ch == '#')
            {
                ++m_pos;
                c.id = Name();
                if (c.id.empty())
                    return false;
            }
            else if (ch == '.')
            {
                ++m_pos;
                std::string cls = Name();
                if (cls.empty())
                    return false;
                c.classes.push_back(cls);
            }
            else if (ch == '[')
            {
                ++m_pos;
                if (!ParseAttribute(c))
                    return false;
            }
            else if (ch == ':')
            {
                // One or two colons are accepted, so "::name" parses like a pseudo-class. Names
                // that PseudoFor does not know become Never, which no element matches.
                ++m_pos;
                if (m_pos < m_source.size() && m_source[m_pos] == ':')
                    ++m_pos;
                std::string name = AsciiLower(Name());
                c.pseudos.push_back(PseudoFor(name));
                // A functional pseudo such as ":not(...)" is skipped up to the first ')' and
                // turned into Never, so its compound, and the whole selector, never match.
                if (m_pos < m_source.size() && m_source[m_pos] == '(')
                {
                    size_t close = m_source.find(')', m_pos);
                    if (close == std::string::npos)
                        return false;
                    m_pos = close + 1;
                    c.pseudos.back() = PseudoClass::Never;
                }
            }
            else
            {
                break;
            }
            any = true;
        }
        return any;
    }

    // Maps a lower-cased name to its pseudo-class. Any other name, including the empty one from a
    // bare ':', gives Never.
    static PseudoClass PseudoFor(const std::string& n)
    {
        if (n == "hover")
            return PseudoClass::Hover;
        if (n == "active")
            return PseudoClass::Active;
        if (n == "focus")
            return PseudoClass::Focus;
        if (n == "disabled")
            return PseudoClass::Disabled;
        if (n == "enabled")
            return PseudoClass::Enabled;
        if (n == "checked")
            return PseudoClass::Checked;
        if (n == "link")
            return PseudoClass::Link;
        if (n == "visited")
            return PseudoClass::Visited;
        if (n == "current")
            return PseudoClass::Current;
        if (n == "expanded")
            return PseudoClass::Expanded;
        if (n == "collapsed")
            return PseudoClass::Collapsed;
        if (n == "first-child")
            return PseudoClass::FirstChild;
        if (n == "last-child")
            return PseudoClass::LastChild;
        if (n == "empty")
            return PseudoClass::Empty;
        if (n == "root")
            return PseudoClass::Root;
        return PseudoClass::Never;
    }

    // Called just past '['. It accepts "[name]" (Exists) or "[name op value]", where op is '=' or
    // one of "~= |= ^= $= *=". A quoted value runs to the next identical quote; an unquoted one
    // runs to ']' or whitespace. Anything else, or a missing ']', fails. Names are lower-cased;
    // values keep their case.
    bool ParseAttribute(CompoundSelector& c)
    {
        SkipSpace();
        AttributeCondition cond;
        cond.name = AsciiLower(Name());
        if (cond.name.empty())
            return false;
        SkipSpace();
        if (m_pos >= m_source.size())
            return false;
        if (m_source[m_pos] == ']')
        {
            ++m_pos;
            c.attributes.push_back(cond);
            return true;
        }
        char op = m_source[m_pos];
        if (op == '=')
        {
            cond.op = AttributeCondition::Equals;
            ++m_pos;
        }
        else if (m_pos + 1 < m_source.size() && m_source[m_pos + 1] == '=')
        {
            switch (op)
            {
            case '~':
                cond.op = AttributeCondition::Includes;
                break;
            case '|':
                cond.op = AttributeCondition::DashMatch;
                break;
            case '^':
                cond.op = AttributeCondition::Prefix;
                break;
            case '$':
                cond.op = AttributeCondition::Suffix;
                break;
            case '*':
                cond.op = AttributeCondition::Substring;
                break;
            default:
                return false;
            }
            m_pos += 2;
        }
        else
        {
            return false;
        }
        SkipSpace();
        if (m_pos < m_source.size() && (m_source[m_pos] == '"' || m_source[m_pos] == '\''))
        {
            char q = m_source[m_pos++];
            size_t end = m_source.find(q, m_pos);
            if (end == std::string::npos)
                return false;
            cond.value = m_source.substr(m_pos, end - m_pos);
            m_pos = end + 1;
        }
        else
        {
            size_t start = m_pos;
            while (m_pos < m_source.size() && m_source[m_pos] != ']' &&
                   !std::isspace(static_cast<unsigned char>(m_source[m_pos])))
                ++m_pos;
            cond.value = m_source.substr(start, m_pos - start);
        }
        SkipSpace();
        if (m_pos >= m_source.size() || m_source[m_pos] != ']')
            return false;
        ++m_pos;
        c.attributes.push_back(cond);
        return true;
    }

    const std::string& m_source;
    size_t m_pos = 0;
};

// True when the element or any ancestor carries the disabled state. So descendants of a disabled
// element match :disabled and fail :enabled.
bool IsDisabled(const Node* e)
{
    for (const Node* p = e; p; p = p->Parent())
        if (p->State() & kStateDisabled)
            return true;
    return false;
}

// Converts the attribute's wide text to UTF-8 and compares it case-sensitively with the
// condition's value. A missing attribute never matches, whatever the operator.
bool AttributeMatches(const AttributeCondition& cond, const Node* e)
{
    const std::wstring* raw = e->Attribute(cond.name);
    if (!raw)
        return false;
    if (cond.op == AttributeCondition::Exists)
        return true;
    std::string v = EncodeUtf8(*raw);
    const std::string& want = cond.value;
    switch (cond.op)
    {
    case AttributeCondition::Equals:
        return v == want;
    // Splits the value on whitespace and looks for a word exactly equal to the wanted one: "a b c"
    // ~= "b" matches, but "ab" does not. An empty wanted value never matches, since the words are
    // never empty.
    case AttributeCondition::Includes: {
        size_t i = 0;
        while (i < v.size())
        {
            while (i < v.size() && std::isspace(static_cast<unsigned char>(v[i])))
                ++i;
            size_t start = i;
            while (i < v.size() && !std::isspace(static_cast<unsigned char>(v[i])))
                ++i;
            if (i > start && v.compare(start, i - start, want) == 0 && i - start == want.size())
                return true;
        }
        return false;
    }
    // Matches the whole value, or a prefix followed by '-'. With want "en", both "en" and "en-GB"
    // match, but "english" does not, because "eng" differs from "en-".
    case AttributeCondition::DashMatch:
        return v == want || v.compare(0, want.size() + 1, want + "-") == 0;
    // Prefix, suffix and substring tests never match an empty wanted value.
    case AttributeCondition::Prefix:
        return !want.empty() && v.compare(0, want.size(), want) == 0;
    case AttributeCondition::Suffix:
        return !want.empty() && v.size() >= want.size() && v.compare(v.size() - want.size(), want.size(), want) == 0;
    case AttributeCondition::Substring:
        return !want.empty() && v.find(want) != std::string::npos;
    default:
        return false;
    }
}

// Most cases read one bit of the element's own state. Disabled and enabled look up the ancestors,
// and the structural cases look at the tree.
bool PseudoMatches(PseudoClass p, const Node* e)
{
    unsigned s = e->State();
    switch (p)
    {
    case PseudoClass::Hover:
        return (s & kStateHover) != 0;
    case PseudoClass::Active:
        return (s & kStateActive) != 0;
    case PseudoClass::Focus:
        return (s & kStateFocus) != 0;
    case PseudoClass::Disabled:
        return IsDisabled(e);
    case PseudoClass::Enabled:
        return !IsDisabled(e);
    case PseudoClass::Checked:
        return (s & kStateChecked) != 0;
    case PseudoClass::Link:
        // An "a" element with an href attribute counts as a link even without the link state bit.
        return (s & kStateLink) != 0 || (e->Tag() == "a" && e->Attribute("href"));
    case PseudoClass::Visited:
        return (s & kStateVisited) != 0;
    case PseudoClass::Current:
        return (s & kStateCurrent) != 0;
    case PseudoClass::Expanded:
        return (s & kStateExpanded) != 0;
    case PseudoClass::Collapsed:
        return (s & kStateCollapsed) != 0;
    // Only element siblings count, so text nodes before the element are skipped. A node without a
    // parent is neither first nor last child.
    case PseudoClass::FirstChild: {
        const Node* parent = e->Parent();
        if (!parent)
            return false;
        for (const Node* c : parent->Children())
            if (c->IsElement())
                return c == e;
        return false;
    }
    case PseudoClass::LastChild: {
        const Node* parent = e->Parent();
        if (!parent)
            return false;
        for (auto it = parent->Children().rbegin(); it != parent->Children().rend(); ++it)
            if ((*it)->IsElement())
                return *it == e;
        return false;
    }
    // An element is empty when it has no element children and every other child has empty text.
    case PseudoClass::Empty:
        for (const Node* c : e->Children())
            if (c->IsElement() || !c->Text().empty())
                return false;
        return true;
    case PseudoClass::Root:
        return e->Parent() == nullptr;
    default:
        return false;
    }
}

// Matches parts[index] against e, then steps left. A child combinator needs the direct parent to
// match the previous part. A descendant combinator tries each ancestor in turn, so a failure at
// the nearest one falls back to ones further up. For example, "div p" against a p inside a span
// inside a div: the span fails "div", and the div matches.
bool MatchFrom(const ComplexSelector& sel, size_t index, const Node* e)
{
    if (!MatchesCompound(sel.parts[index], e))
        return false;
    if (index == 0)
        return true;
    if (sel.combinators[index - 1] == ComplexSelector::Child)
    {
        const Node* parent = e->Parent();
        return parent && MatchFrom(sel, index - 1, parent);
    }
    for (const Node* a = e->Parent(); a; a = a->Parent())
        if (MatchFrom(sel, index - 1, a))
            return true;
    return false;
}

}  // namespace

// Clears out at the start and again on failure, so out never holds a partial list.
bool ParseSelectorList(const std::string& text, std::vector<ComplexSelector>& out)
{
    out.clear();
    SelectorParser parser(text);
    if (!parser.ParseList(out))
    {
        out.clear();
        return false;
    }
    return !out.empty();
}

// Null and non-element nodes never match. Every listed condition must hold; an empty tag or id
// imposes nothing.
bool MatchesCompound(const CompoundSelector& c, const Node* e)
{
    if (!e || !e->IsElement())
        return false;
    if (!c.tag.empty() && c.tag != e->Tag())
        return false;
    if (!c.id.empty() && c.id != e->Id())
        return false;
    for (const auto& cls : c.classes)
        if (!e->HasClass(cls))
            return false;
    for (const auto& a : c.attributes)
        if (!AttributeMatches(a, e))
            return false;
    for (PseudoClass p : c.pseudos)
        if (!PseudoMatches(p, e))
            return false;
    return true;
}

// Starts matching at the subject, the last part. A selector with no parts never matches.
bool Matches(const ComplexSelector& selector, const Node* element)
{
    return !selector.parts.empty() && MatchFrom(selector, selector.parts.size() - 1, element);
}

// True when at least one selector in the list matches; an empty list matches nothing.
bool MatchesAny(const std::vector<ComplexSelector>& list, const Node* element)
{
    for (const auto& s : list)
        if (Matches(s, element))
            return true;
    return false;
}

}  // namespace html_engine
