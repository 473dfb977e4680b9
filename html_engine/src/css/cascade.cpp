#include "html_engine/src/css/cascade.h"

#include "html_engine/src/base/utf.h"
#include "html_engine/src/css/properties.h"
#include "html_engine/src/dom/node.h"

#include <algorithm>

namespace html_engine {

namespace {

// The shared styles are dropped all together when there are more than this. A style is shared under its
// parent's style, and each restyle of an element (a hover, a state change) gives its children a new parent
// style: the entries under the old one are not found again, and each keeps the old parent style alive. A
// page of the tool has 12 to 25 entries (the lines of its results list share theirs), so the bound leaves
// room for any page and keeps the stale entries to a few megabytes (a style is some 500 bytes and its
// declared texts).
constexpr size_t kMostSharedStyles = 4096;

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

// Cascade order: by specificity, then by order in the sheets.
bool CascadesBefore(const MatchedRule& a, const MatchedRule& b)
{
    return a.specificity != b.specificity ? a.specificity < b.specificity : a.order < b.order;
}

// The style set whose rules apply to an element: the last style-set its rules declare in cascade order,
// else its parent's; a run-time style-set over both.
std::string StyleSetOf(const Node* element, const ComputedStyle* parent, const std::vector<MatchedRule>& matched)
{
    std::string set = parent ? parent->styleSet : std::string();
    const MatchedRule* winner = nullptr;
    for (const MatchedRule& m : matched)
        for (const Declaration& d : m.rule->declarations)
            if (d.name == "style-set" && (!winner || !CascadesBefore(m, *winner)))
            {
                winner = &m;
                set = d.value == "none" ? std::string() : d.value;
            }
    for (const auto& runtime : element->RuntimeStyles())
        if (runtime.first == "style-set")
            set = runtime.second;
    return set;
}

// An element's declaration: its property and value.
struct DeclarationText
{
    const std::string* name;
    const std::string* value;
};

// The declarations of an element in the order they apply: those of the rules, of its style attribute
// and its run-time styles, then the important ones of the rules and of the style attribute.
std::vector<DeclarationText> InCascadeOrder(const std::vector<MatchedRule>& matched,
                                            const std::vector<Declaration>& attribute,
                                            const std::vector<std::pair<std::string, std::string>>& runtime)
{
    std::vector<DeclarationText> normal, important;
    auto add = [&](const Declaration& d) { (d.important ? important : normal).push_back({&d.name, &d.value}); };
    for (const MatchedRule& m : matched)
        for (const Declaration& d : m.rule->declarations)
            add(d);
    for (const Declaration& d : attribute)
        add(d);
    for (const auto& style : runtime)
        normal.push_back({&style.first, &style.second});
    normal.insert(normal.end(), important.begin(), important.end());
    return normal;
}

// font and font-size: the declarations that set the font size.
bool SetsFontSize(const std::string& name)
{
    return name == "font" || name == "font-size";
}

// Keeps the text of a declaration that stands as its property's winning one.
void RecordDeclared(ComputedStyle& style, const DeclarationText& d)
{
    for (auto& have : style.declared)
        if (have.first == *d.name)
        {
            have.second = *d.value;
            return;
        }
    style.declared.emplace_back(*d.name, *d.value);
}

// Applies the declarations in cascade order, font size and font first (the other properties' em lengths
// are of the element's own size), and keeps the text of each one that stands.
void ApplyInCascadeOrder(ComputedStyle& style, const ComputedStyle* parent,
                         const std::vector<DeclarationText>& declarations)
{
    std::vector<bool> fontStands;
    for (const DeclarationText& d : declarations)
        if (SetsFontSize(*d.name))
            fontStands.push_back(ApplyDeclaration(style, parent, *d.name, *d.value));
    size_t font = 0;
    for (const DeclarationText& d : declarations)
        if (SetsFontSize(*d.name) ? fontStands[font++] : ApplyDeclaration(style, parent, *d.name, *d.value))
            RecordDeclared(style, d);
}

// Unless the element declares its colour, border sides that no declaration coloured take the text's.
void ColorUncoloredBorders(ComputedStyle& style)
{
    if (style.colorSetExplicitly)
        return;
    for (Side side : kAllSides)
        if (style.borderColor[side] == Color{})
            style.borderColor[side] = style.color;
}

// A new style of an element: what it inherits from its parent, then its declarations in cascade order.
std::shared_ptr<ComputedStyle> ComputeStyle(const Node* element, const ComputedStyle* parent,
                                            const std::vector<MatchedRule>& matched)
{
    auto style = std::make_shared<ComputedStyle>();
    InitStyle(*style, parent);
    std::vector<Declaration> attribute;
    if (const std::wstring* text = element->Attribute("style"))
        attribute = ParseDeclarations(EncodeUtf8(*text), L"/");
    ApplyInCascadeOrder(*style, parent, InCascadeOrder(matched, attribute, element->RuntimeStyles()));
    ColorUncoloredBorders(*style);
    return style;
}

}  // namespace

void StyleResolver::Index::Add(const MatchedRule& m)
{
    const CompoundSelector& subject = m.selector->Subject();
    if (!subject.id.empty())
        byId[subject.id].push_back(m);
    else if (!subject.classes.empty())
        byClass[subject.classes.front()].push_back(m);
    else if (!subject.tag.empty())
        byTag[subject.tag].push_back(m);
    else
        universal.push_back(m);
}

void StyleResolver::Index::Collect(const Node* element, std::vector<MatchedRule>& out) const
{
    auto take = [&](const std::vector<MatchedRule>& list) {
        for (const MatchedRule& m : list)
            if (Matches(*m.selector, element))
                out.push_back(m);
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
                index.Add(MatchedRule{&sel, &rule, sel.specificity, order});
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

std::vector<MatchedRule> StyleResolver::MatchedRules(const Node* element, const ComputedStyle* parent) const
{
    std::vector<MatchedRule> matched;
    m_main.Collect(element, matched);
    const std::string set = StyleSetOf(element, parent, matched);
    auto inSet = set.empty() ? m_sets.end() : m_sets.find(set);
    if (inSet != m_sets.end())
    {
        const size_t fromSet = matched.size();
        inSet->second.Collect(element, matched);
        // Style-set rules yield to the document's rules of the same specificity.
        for (size_t i = fromSet; i < matched.size(); ++i)
            matched[i].order = 0;
    }
    std::stable_sort(matched.begin(), matched.end(), CascadesBefore);
    return matched;
}

std::shared_ptr<const ComputedStyle> StyleResolver::Compute(
    const Node* element, const std::shared_ptr<const ComputedStyle>& parentStyle) const
{
    const ComputedStyle* parent = parentStyle.get();
    const std::vector<MatchedRule> matched = MatchedRules(element, parent);
    const bool ownStyles = element->Attribute("style") || !element->RuntimeStyles().empty();
    if (ownStyles)
        return ComputeStyle(element, parent, matched);

    std::vector<const void*> key;
    key.reserve(matched.size() + 1);
    key.push_back(parent);
    for (const MatchedRule& m : matched)
        key.push_back(m.rule);
    auto shared = m_shared.find(key);
    if (shared != m_shared.end())
        return shared->second.style;
    auto style = ComputeStyle(element, parent, matched);
    if (m_shared.size() > kMostSharedStyles)
        m_shared.clear();
    m_shared[key] = Shared{parentStyle, style};
    return style;
}

}  // namespace html_engine
