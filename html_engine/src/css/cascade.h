// The cascade: finds the rules that match an element (rules indexed by the id, first class or tag of
// their subject), orders them by importance, specificity and source order, adds the style attribute
// and the run-time styles, and computes the element's style from its parent's.
#pragma once

#include "html_engine/src/css/style.h"
#include "html_engine/src/css/stylesheet.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace html_engine {

class Node;

// A rule that matches an element, through one of its selectors.
struct MatchedRule
{
    const ComplexSelector* selector;
    const StyleRule* rule;
    int specificity;
    size_t order;  // in the sheets; 0 for the rules of style sets
};

class StyleResolver
{
public:
    // The engine's own default sheet comes first; then the document's sheets in order.
    void SetSheets(std::vector<std::shared_ptr<StyleSheet>> sheets,
                   const std::map<std::wstring, std::wstring>& mediaVars);

    std::shared_ptr<const ComputedStyle> Compute(const Node* element,
                                                 const std::shared_ptr<const ComputedStyle>& parent) const;

    // Whether a selector tests a state (:hover, :focus, ...) of an element other than its subject: then
    // a state change of an element may change the styles of its descendants.
    bool StatesTestedOnAncestors() const { return m_statesOnAncestors; }

    // Whether `b`, a later sibling of `a`, has a's style: the same tag, attributes and state, neither
    // with a style of its own, and no rule tests an element's place among its siblings or its children.
    bool SameStyle(const Node& a, const Node& b) const;

    // The engine's default sheet (display of the elements, heading sizes, paragraph margins).
    static const StyleSheet& DefaultSheet();

private:
    struct Index
    {
        std::unordered_map<std::string, std::vector<MatchedRule>> byId, byClass, byTag;
        std::vector<MatchedRule> universal;
        void Add(const MatchedRule& rule);
        void Collect(const Node* element, std::vector<MatchedRule>& out) const;
    };

    // The rules that match an element, its style set's among them, in cascade order.
    std::vector<MatchedRule> MatchedRules(const Node* element, const ComputedStyle* parent) const;

    std::vector<std::shared_ptr<StyleSheet>> m_sheets;
    bool m_statesOnAncestors = false;
    bool m_structural = false;  // a rule's subject has :first-child, :last-child, :empty or :root
    Index m_main;
    std::unordered_map<std::string, Index> m_sets;

    // Styles by (parent style, matched rules in cascade order), for elements without their own styles.
    struct Shared
    {
        std::shared_ptr<const ComputedStyle> parent;  // keeps the key's address from being reused
        std::shared_ptr<const ComputedStyle> style;
    };
    mutable std::map<std::vector<const void*>, Shared> m_shared;
};

}  // namespace html_engine
