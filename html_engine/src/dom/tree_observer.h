// What a tree tells of its changes. The document whose root it is (document/document.h) is told, and
// restyles and lays out again from it; a tree without one (made, or taken out of a page) tells no one.
#pragma once

namespace html_engine {

class Node;

class TreeObserver
{
public:
    // Styles must be recomputed (the nodes' style marks say which); layout follows only when a box changes.
    virtual void StyleChanged() = 0;
    // Only the state bits of an element changed: its style is recomputed, found without a walk over the
    // tree.
    virtual void StateChanged(Node* element) = 0;
    // The tree, a text or an attribute that shapes boxes changed: layout is redone.
    virtual void LayoutChanged() = 0;

protected:
    ~TreeObserver() = default;
};

}  // namespace html_engine
