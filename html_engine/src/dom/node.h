// The document model: elements and text nodes in a tree, with attributes, state bits, run-time styles
// and reference counting. An HELEMENT of the public interface is a Node* of an element.
//
// Ownership: a node lives while it is referenced (NodeRef): its parent's child list holds one reference,
// and so does each holder of a NodeRef or of a handle of the public interface. A node taken out of the
// tree lives on while referenced. Reference counts are atomic; everything else is used on the thread of
// the node's window.
#pragma once

#include "html_engine/src/base/utf.h"
#include "html_engine/src/dom/child_list.h"
#include "html_engine/src/dom/node_ref.h"

#include <atomic>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace html_engine {

class TreeObserver;

// What later layers keep on an element, named here only: the tree holds them and knows nothing of them.
struct ComputedStyle;  // its style (css/style.h), shared with like elements
struct Box;            // its box (layout/box.h)
// Frees an element's box; defined with the box.
struct BoxDeleter
{
    void operator()(Box* box) const;
};

// An element or a text node. Elements and text nodes are objects of two kinds behind this one class
// (node.cpp): a text node holds its text only, an element everything else; what one kind does not hold
// reads as empty on the other.
class Node
{
    // The data shared by both kinds, first: together with the style marks below they fill 16 bytes.
    std::atomic<int> m_refs{1};  // counted by NodeRef alone; the first is the maker's
    unsigned m_state = 0;
    const bool m_isText;

public:
    static NodeRef CreateElement(const std::string& tag);
    static NodeRef CreateText(std::wstring text);

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool IsText() const { return m_isText; }
    bool IsElement() const { return !m_isText; }
    const std::string& Tag() const { return *m_tag; }  // lower case; empty for text nodes

    // Text nodes.
    const std::wstring& Text() const;
    void SetText(std::wstring text);

    // Attributes (names lower case). Null when absent.
    const std::wstring* Attribute(const std::string& name) const;
    void SetAttribute(const std::string& name, std::wstring value);
    void RemoveAttribute(const std::string& name);
    // The names point at the process's copies (InternedName).
    typedef std::vector<std::pair<const std::string*, std::wstring>> AttributeList;
    const AttributeList& Attributes() const;
    const std::string& Id() const;  // UTF-8
    // The classes of the class attribute (UTF-8), in order.
    bool HasClass(const std::string& name) const;
    template <typename F>
    void ForEachClass(F&& f) const;

    // Tree.
    Node* Parent() const { return m_parent; }
    const ChildList& Children() const;
    size_t ElementChildCount() const;
    Node* ElementChild(size_t n) const;           // null when out of range
    size_t IndexInParent() const;                 // among all children
    void InsertChild(size_t index, Node* child);  // takes a reference; detaches the child first
    void AppendChild(Node* child) { InsertChild(Children().size(), child); }
    // Inserts detached nodes at `index` in one step, with a reference to each.
    void InsertChildren(size_t index, const std::vector<NodeRef>& nodes);
    void Detach();  // out of the parent (which lets go of its reference)
    void RemoveAllChildren();
    std::vector<NodeRef> TakeChildren();  // all children out, with the parent's references
    bool IsAncestorOf(const Node* other) const;

    // What is told of the changes of the tree this node is in (held by the tree's root); null when none.
    TreeObserver* Observer() const;
    void SetObserver(TreeObserver* observer);  // on a root

    // State bits (EngineElementState).
    unsigned State() const { return m_state; }
    void SetStateBits(unsigned bits) { m_state = bits; }

    // Run-time styles (EngineSetStyle), applied over every style sheet.
    const std::vector<std::pair<std::string, std::string>>& RuntimeStyles() const;
    void SetRuntimeStyle(const std::string& name, const std::string* value);

    // Computed style (null until the document computed it) and the style-dirty marks.
    // Elements with the same parent style and the same matching rules share one style object.
    const ComputedStyle* Style() const { return SharedStyle().get(); }
    const std::shared_ptr<const ComputedStyle>& SharedStyle() const;
    void SetStyle(std::shared_ptr<const ComputedStyle> style);
    bool styleDirty = true;  // this node's style (and its subtree's) must be recomputed
    bool descendantStyleDirty = true;
    bool stateStyleDirty = false;  // only its state bits changed: its observer was told (SetStateAndRestyle)

    // What layout keeps on an element (layout/box.h reads and makes it); null for text nodes and for
    // elements layout has not reached.
    Box* LayoutBox() const { return m_box.get(); }
    void SetLayoutBox(std::unique_ptr<Box, BoxDeleter> box) { m_box = std::move(box); }

protected:
    Node(bool isText, const std::string& tag);
    ~Node() = default;
    // Children that outlive their parent (referenced elsewhere) are left without one.
    static void OrphanChildren(const ChildList& children);

private:
    friend class NodeRef;  // counts the references

    void UpdateId(const std::string& name);
    // The class attribute's value, or null.
    const std::wstring* ClassText() const;

    Node* m_parent = nullptr;
    const std::string* m_tag;
    std::unique_ptr<Box, BoxDeleter> m_box;
};

template <typename F>
void Node::ForEachClass(F&& f) const
{
    const std::wstring* value = ClassText();
    if (!value)
        return;
    std::string name;
    size_t i = 0;
    while (i < value->size())
    {
        while (i < value->size() && (*value)[i] < 0x80 && std::isspace(static_cast<unsigned char>((*value)[i])))
            ++i;
        const size_t start = i;
        while (i < value->size() && !((*value)[i] < 0x80 && std::isspace(static_cast<unsigned char>((*value)[i]))))
            ++i;
        if (i > start)
        {
            name = EncodeUtf8(value->data() + start, i - start);
            f(name);
        }
    }
}

// Marks a node's style dirty and tells its tree's observer (if any) that style and layout must be redone.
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
