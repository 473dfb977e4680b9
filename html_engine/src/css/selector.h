// CSS selectors: type, universal, #id, .class, [attr], [attr=value] (also ~= |= ^= $= *=), the state
// pseudo-classes (:hover :active :focus :disabled :enabled :checked :link :visited :current :expanded
// :collapsed), :first-child, :last-child, :empty, :root, lists, and the descendant and child combinators.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace html_engine {

class Node;

struct AttributeCondition
{
    enum Op
    {
        Exists,
        Equals,
        Includes,
        DashMatch,
        Prefix,
        Suffix,
        Substring
    };
    std::string name;
    Op op = Exists;
    std::string value;
};

enum class PseudoClass
{
    Hover,
    Active,
    Focus,
    Disabled,
    Enabled,
    Checked,
    Link,
    Visited,
    Current,
    Expanded,
    Collapsed,
    FirstChild,
    LastChild,
    Empty,
    Root,
    Never
};

struct CompoundSelector
{
    std::string tag;  // empty: any
    std::string id;
    std::vector<std::string> classes;
    std::vector<AttributeCondition> attributes;
    std::vector<PseudoClass> pseudos;
};

struct ComplexSelector
{
    enum Combinator
    {
        Descendant,
        Child
    };
    std::vector<CompoundSelector> parts;  // left to right
    std::vector<Combinator> combinators;  // combinators[i] joins parts[i] and parts[i + 1]
    int specificity = 0;                  // ids * 10000 + classes/attributes/pseudos * 100 + types

    const CompoundSelector& Subject() const { return parts.back(); }
};

// Parses a selector list; false when it is malformed (then `out` is empty).
bool ParseSelectorList(const std::string& text, std::vector<ComplexSelector>& out);

bool Matches(const ComplexSelector& selector, const Node* element);
bool MatchesAny(const std::vector<ComplexSelector>& list, const Node* element);
bool MatchesCompound(const CompoundSelector& compound, const Node* element);

}  // namespace html_engine
