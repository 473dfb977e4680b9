#include "html_engine/src/css/cascade.h"

#include "html_engine/src/base/utf.h"
#include "html_engine/src/dom/node.h"

#include <algorithm>

namespace html_engine {

namespace {

const char kDefaultCss[] = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, form, header, footer, section, nav, article, aside,
blockquote, pre, table, tbody, thead, tfoot, tr, dl, dt, dd, fieldset, address, center, hr, menu, popup,
caption, legend, frameset, frame { display: block; }
li { display: list-item; }
td, th { display: inline-block; }
head, title, style, script, link, meta, base, option, optgroup, datalist, template { display: none; }
img, button, select, input, textarea, widget, object { display: inline-block; }
html { font-size: 16px; font-family: "Times New Roman"; color: black; }
body { margin: 8px; }
p, blockquote, ul, ol, dl { margin: 1em 0; }
ul, ol { padding-left: 40px; }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { font-weight: bold; margin: 1.33em 0; }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
pre { white-space: pre; font-family: "Courier New"; }
center { text-align: center; }
button { padding: 1px 6px; border: 2px solid #767676; text-align: center;
         font-size: 13px; font-family: Arial; white-space: nowrap; }
select { border: 1px solid #767676; background-color: white; padding: 1px 2px; font-size: 13px;
         font-family: Arial; white-space: nowrap; }
input, textarea { border: 2px solid #767676; padding: 1px 2px; font-size: 13px; font-family: Arial; }
hr { border: 1px solid gray; margin: 0.5em 0; }
a:link { color: blue; }
)";

bool Earlier(const StyleResolver* /*unused*/, int sa, size_t oa, int sb, size_t ob)
{
    return sa != sb ? sa < sb : oa < ob;
}

bool IsState(PseudoClass p)
{
    switch (p)
    {
    case PseudoClass::FirstChild:
    case PseudoClass::LastChild:
    case PseudoClass::Empty:
    case PseudoClass::Root:
    case PseudoClass::Never:
        return false;
    default:
        return true;
    }
}

bool TestsPlace(const ComplexSelector& selector)
{
    for (PseudoClass p : selector.Subject().pseudos)
        if (!IsState(p) && p != PseudoClass::Never)
            return true;
    return false;
}

bool TestsStateOfAncestor(const ComplexSelector& selector)
{
    for (size_t i = 0; i + 1 < selector.parts.size(); ++i)
        for (PseudoClass p : selector.parts[i].pseudos)
            if (IsState(p))
                return true;
    return false;
}

}  // namespace

const StyleSheet& StyleResolver::DefaultSheet()
{
    static const std::shared_ptr<StyleSheet> sheet = ParseStyleSheet(kDefaultCss, L"/");
    return *sheet;
}

void StyleResolver::Index::Add(const Entry& e)
{
    const CompoundSelector& subject = e.selector->Subject();
    if (!subject.id.empty())
        byId[subject.id].push_back(e);
    else if (!subject.classes.empty())
        byClass[subject.classes.front()].push_back(e);
    else if (!subject.tag.empty())
        byTag[subject.tag].push_back(e);
    else
        universal.push_back(e);
}

void StyleResolver::Index::Collect(const Node* element, std::vector<Entry>& out) const
{
    auto take = [&](const std::vector<Entry>& list) {
        for (const Entry& e : list)
            if (Matches(*e.selector, element))
                out.push_back(e);
    };
    if (!element->Id().empty())
    {
        auto it = byId.find(element->Id());
        if (it != byId.end())
            take(it->second);
    }
    element->ForEachClass([&](const std::string& cls) {
        auto it = byClass.find(cls);
        if (it != byClass.end())
            take(it->second);
    });
    auto it = byTag.find(element->Tag());
    if (it != byTag.end())
        take(it->second);
    take(universal);
}

void StyleResolver::SetSheets(std::vector<std::shared_ptr<StyleSheet>> sheets,
                              const std::map<std::wstring, std::wstring>& mediaVars)
{
    m_sheets = std::move(sheets);
    m_shared.clear();
    m_main = Index();
    m_sets.clear();
    m_statesOnAncestors = false;
    m_structural = false;
    size_t order = 0;
    auto addSheet = [&](const StyleSheet& sheet) {
        for (const StyleRule& rule : sheet.rules)
        {
            bool applies = true;
            for (const auto& m : rule.media)
                applies = applies && m->Evaluate(mediaVars);
            ++order;
            if (!applies)
                continue;
            Index& index = rule.styleSet.empty() ? m_main : m_sets[rule.styleSet];
            for (const ComplexSelector& sel : rule.selectors)
            {
                index.Add(Entry{&sel, &rule, sel.specificity, order});
                m_statesOnAncestors = m_statesOnAncestors || TestsStateOfAncestor(sel);
                m_structural = m_structural || TestsPlace(sel);
            }
        }
    };
    addSheet(DefaultSheet());
    for (const auto& sheet : m_sheets)
        addSheet(*sheet);
}

bool StyleResolver::SameStyle(const Node& a, const Node& b) const
{
    return !m_structural && &a.Tag() == &b.Tag() && a.State() == b.State() && a.RuntimeStyles().empty() &&
           b.RuntimeStyles().empty() && a.Attributes() == b.Attributes() && !a.Attribute("style");
}

std::shared_ptr<const ComputedStyle> StyleResolver::Compute(
    const Node* element, const std::shared_ptr<const ComputedStyle>& parentStyle) const
{
    const ComputedStyle* parent = parentStyle.get();

    std::vector<Entry> matched;
    m_main.Collect(element, matched);

    // The style set that applies: the element's own style-set declaration, else the inherited one.
    std::string set = parent ? parent->styleSet : std::string();
    {
        int bestSpec = -1;
        size_t bestOrder = 0;
        for (const Entry& e : matched)
            for (const Declaration& d : e.rule->declarations)
                if (d.name == "style-set" && !Earlier(this, e.specificity, e.order, bestSpec, bestOrder))
                {
                    bestSpec = e.specificity;
                    bestOrder = e.order;
                    set = d.value == "none" ? std::string() : d.value;
                }
        for (const auto& rs : element->RuntimeStyles())
            if (rs.first == "style-set")
                set = rs.second;
    }
    if (!set.empty())
    {
        auto it = m_sets.find(set);
        if (it != m_sets.end())
        {
            std::vector<Entry> fromSet;
            it->second.Collect(element, fromSet);
            // Style-set rules yield to the document's rules of the same specificity.
            for (Entry& e : fromSet)
                e.order = 0;
            matched.insert(matched.end(), fromSet.begin(), fromSet.end());
        }
    }
    std::stable_sort(matched.begin(), matched.end(), [](const Entry& a, const Entry& b) {
        return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
    });

    const bool shareable = !element->Attribute("style") && element->RuntimeStyles().empty();
    std::vector<const void*> key;
    if (shareable)
    {
        key.reserve(matched.size() + 1);
        key.push_back(parent);
        for (const Entry& e : matched)
            key.push_back(e.rule);
        auto it = m_shared.find(key);
        if (it != m_shared.end())
            return it->second.style;
    }
    auto style = std::make_shared<ComputedStyle>();
    InitStyle(*style, parent);

    std::vector<std::vector<Declaration>> owned;  // style attribute
    std::vector<std::pair<const std::string*, const std::string*>> normal, important;
    for (const Entry& e : matched)
        for (const Declaration& d : e.rule->declarations)
            (d.important ? important : normal).emplace_back(&d.name, &d.value);
    if (const std::wstring* inlineStyle = element->Attribute("style"))
    {
        owned.push_back(ParseDeclarations(EncodeUtf8(*inlineStyle), L"/"));
        for (const Declaration& d : owned.back())
            (d.important ? important : normal).emplace_back(&d.name, &d.value);
    }
    for (const auto& rs : element->RuntimeStyles())
        normal.emplace_back(&rs.first, &rs.second);
    normal.insert(normal.end(), important.begin(), important.end());

    // Font size and font first: em lengths of the other properties use the element's own size.
    for (const auto& d : normal)
        if (*d.first == "font" || *d.first == "font-size")
            ApplyDeclaration(*style, parent, *d.first, *d.second);
    for (const auto& d : normal)
    {
        if (*d.first != "font" && *d.first != "font-size")
            ApplyDeclaration(*style, parent, *d.first, *d.second);
        bool replaced = false;
        for (auto& have : style->declared)
            if (have.first == *d.first)
            {
                have.second = *d.second;
                replaced = true;
                break;
            }
        if (!replaced)
            style->declared.emplace_back(*d.first, *d.second);
    }
    if (!style->colorSetExplicitly)
        for (Side side : kAllSides)
            if (!style->borderVisible[side] || style->borderColor[side] == Color{})
                if (style->borderColor[side] == Color{})
                    style->borderColor[side] = style->color;
    if (shareable)
    {
        if (m_shared.size() > 4096)
            m_shared.clear();
        m_shared[key] = Shared{parentStyle, style};
    }
    return style;
}

}  // namespace html_engine
