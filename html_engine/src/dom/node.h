// The document model: elements and text nodes in a tree, with attributes, state bits, run-time styles
// and reference counting. An HELEMENT of the public interface is a Node* of an element.
//
// Ownership: a parent holds one reference to each child; outside holders (HELEMENT users) hold their
// own. A node taken out of the tree lives on while referenced. Reference counts are atomic; everything
// else is used on the thread of the node's window.
#pragma once

#include "html_engine/src/dom/box.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace html_engine {

class Document;
struct ComputedStyle;

class Node
{
public:
    static Node* CreateElement(const std::string& tag);   // one reference, owned by the caller
    static Node* CreateText(std::wstring text);

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    bool IsText() const { return isText_; }
    bool IsElement() const { return !isText_; }
    const std::string& Tag() const { return tag_; }   // lower case; empty for text nodes

    // Text nodes.
    const std::wstring& Text() const { return text_; }
    void SetText(std::wstring text);

    // Attributes (names lower case). Null when absent.
    const std::wstring* Attribute(const std::string& name) const;
    void SetAttribute(const std::string& name, std::wstring value);
    void RemoveAttribute(const std::string& name);
    const std::vector<std::pair<std::string, std::wstring>>& Attributes() const { return attributes_; }
    const std::string& Id() const { return id_; }                      // UTF-8
    const std::vector<std::string>& Classes() const { return classes_; }  // UTF-8

    // Tree.
    Node* Parent() const { return parent_; }
    const std::vector<Node*>& Children() const { return children_; }
    size_t ElementChildCount() const;
    Node* ElementChild(size_t n) const;        // null when out of range
    size_t IndexInParent() const;             // among all children
    void InsertChild(size_t index, Node* child);   // takes a reference; detaches the child first
    void AppendChild(Node* child) { InsertChild(children_.size(), child); }
    // Inserts detached nodes at `index` in one step, taking over the caller's reference of each.
    void AdoptChildren(size_t index, const std::vector<Node*>& nodes);
    void Detach();                            // out of the parent (releases the parent's reference)
    void RemoveAllChildren();
    std::vector<Node*> TakeChildren();         // all children out; their references go to the caller
    bool IsAncestorOf(const Node* other) const;

    // The document of the tree this node is in (via the tree's root); null when detached.
    Document* OwnerDocument() const;
    void SetDocumentOfRoot(Document* document) { document_ = document; }

    // State bits (EngineElementState).
    unsigned State() const { return state_; }
    void SetStateBits(unsigned bits) { state_ = bits; }

    // Run-time styles (EngineSetStyle), applied over every style sheet.
    const std::vector<std::pair<std::string, std::string>>& RuntimeStyles() const { return runtimeStyles_; }
    void SetRuntimeStyle(const std::string& name, const std::string* value);

    // Computed style (null until the document computed it) and the style-dirty marks.
    // Elements with the same parent style and the same matching rules share one style object.
    const ComputedStyle* Style() const { return style_.get(); }
    const std::shared_ptr<const ComputedStyle>& SharedStyle() const { return style_; }
    void SetStyle(std::shared_ptr<const ComputedStyle> style);
    bool styleDirty = true;         // this node's style (and its subtree's) must be recomputed
    bool descendantStyleDirty = true;
    bool stateStyleDirty = false;   // only its state bits changed: queued at its document (SetStateAndRestyle)

    Box box;                        // what layout left here

private:
    explicit Node(bool isText);
    ~Node();
    void UpdateIdAndClasses(const std::string& name);
    void MarkChanged();             // structure or attributes changed: restyle and relayout

    std::atomic<int> refs_{1};
    bool isText_;
    std::string tag_;
    std::wstring text_;
    std::vector<std::pair<std::string, std::wstring>> attributes_;
    std::string id_;
    std::vector<std::string> classes_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Document* document_ = nullptr;  // set on a document's root only
    unsigned state_ = 0;
    std::vector<std::pair<std::string, std::string>> runtimeStyles_;
    std::shared_ptr<const ComputedStyle> style_;
};

// Marks a node's style dirty and tells its document (if any) that style and layout must be redone.
void InvalidateStyle(Node* node);
// Sets an element's state bits and has its style recomputed. A change of the disabled bit restyles the
// subtree (:disabled matches through ancestors); any other change restyles the element, and its subtree
// only when its style changed or the style sheets test the states of ancestors.
void SetStateAndRestyle(Node* node, unsigned bits);
// Layout must be redone (geometry-only change).
void InvalidateLayout(Node* node);

// Concatenated text of a subtree (<br> gives a line feed).
std::wstring InnerText(const Node* node);

}  // namespace html_engine
