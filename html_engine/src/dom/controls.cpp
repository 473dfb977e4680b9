/*
 * Finds a select's options by a depth-first walk over its element descendants. It tracks the
 * current option through the current and checked state bits. SetCurrentOption restyles each option
 * whose bits change, then the select.
 */
#include "html_engine/src/dom/controls.h"

#include "html_engine/src/dom/element_state.h"
#include "html_engine/src/dom/node.h"

namespace html_engine {

namespace {

void CollectOptions(const Node* n, std::vector<Node*>& out)
{
    for (Node* c : n->Children())
    {
        if (!c->IsElement())
            continue;
        // The walk stops at an option, so elements nested inside one are not collected.
        if (c->Tag() == "option")
            out.push_back(c);
        else
            CollectOptions(c, out);
    }
}

}  // namespace

bool IsWindowedElement(const Node* node)
{
    return node && node->IsElement() && node->Tag() == "widget";
}

std::vector<Node*> Options(const Node* select)
{
    std::vector<Node*> out;
    if (select)
        CollectOptions(select, out);
    return out;
}

Node* CurrentOption(const Node* select)
{
    auto options = Options(select);
    // The state bit wins over the markup's selected attribute, so a choice made by
    // SetCurrentOption is what is reported.
    for (Node* o : options)
        if (o->State() & kStateCurrent)
            return o;
    for (Node* o : options)
        if (o->Attribute("selected"))
            return o;
    return options.empty() ? nullptr : options.front();
}

void SetCurrentOption(Node* select, Node* option)
{
    for (Node* o : Options(select))
    {
        unsigned bits = o->State();
        // The chosen option gains both bits and every other option loses both; other state bits
        // are kept.
        unsigned wanted =
            o == option ? (bits | kStateCurrent | kStateChecked) : (bits & ~(kStateCurrent | kStateChecked));
        if (wanted != bits)
        {
            o->SetStateBits(wanted);
            InvalidateStyle(o);
        }
    }
    // The select is restyled even when no option's bits changed.
    InvalidateStyle(select);
}

}  // namespace html_engine
