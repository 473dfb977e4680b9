/*
 * Implements the two kinds of node behind Node. A text node holds only its string; an element
 * holds children, attributes, its computed style and, when needed, extras for id, run-time styles
 * and observer. Reference counting deletes a node through its concrete kind once the last NodeRef
 * lets go. Tree edits and attribute changes keep parent pointers and child lists in step, then
 * report through InvalidateStyle or InvalidateLayout, which find the tree's observer by walking up
 * to the root.
 */
#include "html_engine/src/dom/node.h"

#include "html_engine/src/base/text.h"
#include "html_engine/src/dom/element_state.h"
#include "html_engine/src/dom/names.h"
#include "html_engine/src/dom/tree_observer.h"

#include <algorithm>

namespace html_engine {

namespace {

// What an element holds beyond the common part, when it has any of it: most have none.
struct ElementExtras
{
    // Kept in step with the id attribute by UpdateId, already encoded, so Id() returns a reference
    // without converting.
    std::string id;  // UTF-8
    std::vector<std::pair<std::string, std::string>> runtimeStyles;
    TreeObserver* observer = nullptr;  // set on a document's root only
};

class ElementNode final : public Node
{
public:
    explicit ElementNode(const std::string& tag) : Node(false, tag) {}
    // Member destructors run after this body, so children are unparented before the child list
    // drops its references to them.
    ~ElementNode() { OrphanChildren(children); }  // the child list lets go of them next

    ChildList children;
    AttributeList attributes;
    std::unique_ptr<ElementExtras> extras;
    std::shared_ptr<const ComputedStyle> style;

    // Made on first need, so an element without id, run-time styles or observer costs one null
    // pointer.
    ElementExtras& Extras()
    {
        if (!extras)
            extras = std::make_unique<ElementExtras>();
        return *extras;
    }
};

class TextNode final : public Node
{
public:
    // Text nodes point at a static empty tag so Tag() can dereference m_tag on either kind.
    explicit TextNode(std::wstring value) : Node(true, NoTag()), text(std::move(value)) {}

    std::wstring text;

    static const std::string& NoTag()
    {
        static const std::string none;
        return none;
    }
};

// The kind comes from the flag fixed at construction; a text node gives null, and callers then
// read the empty fallbacks.
ElementNode* AsElement(Node* node)
{
    return node->IsElement() ? static_cast<ElementNode*>(node) : nullptr;
}
const ElementNode* AsElement(const Node* node)
{
    return node->IsElement() ? static_cast<const ElementNode*>(node) : nullptr;
}

const ChildList& NoChildren()
{
    static const ChildList none;
    return none;
}

}  // namespace

Node::Node(bool isText, const std::string& tag) : m_isText(isText), m_tag(&tag) {}

void Node::OrphanChildren(const ChildList& children)
{
    for (Node* child : children)
        child->m_parent = nullptr;
}

// A node is made with one reference, its maker's.
NodeRef Node::CreateElement(const std::string& tag)
{
    // Tags are lower-cased and interned, so Tag() compares equal to lower-case names and shares
    // one string per name.
    return NodeRef::Adopt(new ElementNode(InternedName(AsciiLower(tag))));
}

NodeRef Node::CreateText(std::wstring text)
{
    return NodeRef::Adopt(new TextNode(std::move(text)));
}

void NodeRef::Count(Node* node)
{
    node->m_refs.fetch_add(1, std::memory_order_relaxed);
}

void NodeRef::Uncount(Node* node)
{
    // Only the release that takes the count from 1 to 0 deletes; acq_rel orders other holders'
    // writes before it. The concrete type is chosen by hand because ~Node is protected and not
    // virtual.
    if (node->m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (node->m_isText)
        delete static_cast<TextNode*>(node);
    else
        delete static_cast<ElementNode*>(node);
}

const std::wstring& Node::Text() const
{
    static const std::wstring none;
    return m_isText ? static_cast<const TextNode*>(this)->text : none;
}

void Node::SetText(std::wstring text)
{
    if (!m_isText)
        return;
    static_cast<TextNode*>(this)->text = std::move(text);
    // Text changes relayout the parent but do not restyle it.
    if (m_parent)
        InvalidateLayout(m_parent);
}

const Node::AttributeList& Node::Attributes() const
{
    static const AttributeList none;
    const ElementNode* e = AsElement(this);
    return e ? e->attributes : none;
}

const std::wstring* Node::Attribute(const std::string& name) const
{
    for (const auto& a : Attributes())
        if (*a.first == name)
            return &a.second;
    return nullptr;
}

void Node::SetAttribute(const std::string& name, std::wstring value)
{
    ElementNode* e = AsElement(this);
    if (!e)
        return;
    bool found = false;
    for (auto& a : e->attributes)
        if (*a.first == name)
        {
            // An existing attribute keeps its position in the list; a new one is appended with an
            // interned name.
            a.second = std::move(value);
            found = true;
            break;
        }
    if (!found)
        e->attributes.emplace_back(&InternedName(name), std::move(value));
    UpdateId(name);
    InvalidateStyle(this);
    // These attributes change what is measured, so layout is requested beyond the style
    // invalidation.
    if (name == "src" || name == "value" || name == "selected")
        InvalidateLayout(this);
}

void Node::RemoveAttribute(const std::string& name)
{
    ElementNode* e = AsElement(this);
    if (!e)
        return;
    auto it = std::find_if(e->attributes.begin(), e->attributes.end(), [&](const auto& a) { return *a.first == name; });
    if (it == e->attributes.end())
        return;
    e->attributes.erase(it);
    UpdateId(name);
    InvalidateStyle(this);
}

void Node::UpdateId(const std::string& name)
{
    ElementNode* e = AsElement(this);
    if (name != "id" || !e)
        return;
    const std::wstring* v = Attribute("id");
    // A removed id clears the cached copy without creating extras.
    if (v)
        e->Extras().id = EncodeUtf8(*v);
    else if (e->extras)
        e->extras->id.clear();
}

const std::string& Node::Id() const
{
    static const std::string none;
    const ElementNode* e = AsElement(this);
    return e && e->extras ? e->extras->id : none;
}

const std::wstring* Node::ClassText() const
{
    return Attribute("class");
}

bool Node::HasClass(const std::string& name) const
{
    bool found = false;
    // Every class is visited; found stays true after the first match.
    ForEachClass([&](const std::string& have) { found = found || have == name; });
    return found;
}

const ChildList& Node::Children() const
{
    const ElementNode* e = AsElement(this);
    return e ? e->children : NoChildren();
}

size_t Node::ElementChildCount() const
{
    size_t n = 0;
    for (const Node* c : Children())
        if (c->IsElement())
            ++n;
    return n;
}

Node* Node::ElementChild(size_t n) const
{
    for (Node* c : Children())
        if (c->IsElement() && n-- == 0)
            return c;
    return nullptr;
}

size_t Node::IndexInParent() const
{
    // A node with no parent reports 0, the same as a first child; the index counts text nodes too.
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->Children();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Node::InsertChild(size_t index, Node* child)
{
    ElementNode* e = AsElement(this);
    // Refused when the child is this node or one of its ancestors, which would make a cycle.
    if (!e || !child || child == this || child->IsAncestorOf(this))
        return;
    // Holds the child alive while Detach lets go of the old parent's reference.
    const NodeRef moving(child);  // keeps it while it leaves its old parent
    if (child->m_parent)
    {
        Node* oldParent = child->m_parent;
        size_t oldIndex = child->IndexInParent();
        // Moving within the same parent to a later index: in A B C, moving A to 3 detaches it,
        // leaving B C, and index 2 puts it at the end.
        if (oldParent == this && oldIndex < index)
            --index;
        child->Detach();
    }
    if (index > e->children.size())
        index = e->children.size();
    e->children.Insert(index, &moving, 1);
    child->m_parent = this;
    // Its inherited style depends on the new parent, so the child is restyled.
    InvalidateStyle(child);
    InvalidateLayout(this);
}

// The nodes must be detached: their old parents are not looked at, and each gets this node as
// parent.
void Node::InsertChildren(size_t index, const std::vector<NodeRef>& nodes)
{
    ElementNode* e = AsElement(this);
    if (!e)
        return;
    if (index > e->children.size())
        index = e->children.size();
    e->children.Insert(index, nodes.data(), nodes.size());
    for (const NodeRef& node : nodes)
    {
        node->m_parent = this;
        InvalidateStyle(node.Get());
    }
    InvalidateLayout(this);
}

void Node::Detach()
{
    Node* parent = m_parent;
    if (!parent)
        return;
    // Holds this node's reference from the parent until the function returns, so it is not freed
    // while its own members are still written.
    NodeRef parentsReference;  // let go of last: it may be the last one
    // Only elements have children, so a parent is always an element.
    ChildList& siblings = static_cast<ElementNode*>(parent)->children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end())
        parentsReference = siblings.Erase(static_cast<size_t>(it - siblings.begin()));
    m_parent = nullptr;
    InvalidateLayout(parent);
}

void Node::RemoveAllChildren()
{
    TakeChildren();  // the references taken are let go of at once
}

std::vector<NodeRef> Node::TakeChildren()
{
    ElementNode* e = AsElement(this);
    if (!e)
        return {};
    std::vector<NodeRef> taken = e->children.Take();
    // Taken children lose their parent but are not restyled; only the old parent's layout is
    // invalidated.
    for (const NodeRef& child : taken)
        child->m_parent = nullptr;
    InvalidateLayout(this);
    return taken;
}

bool Node::IsAncestorOf(const Node* other) const
{
    // Starts at other's parent, so a node is not its own ancestor.
    for (const Node* p = other ? other->m_parent : nullptr; p; p = p->m_parent)
        if (p == this)
            return true;
    return false;
}

TreeObserver* Node::Observer() const
{
    const Node* n = this;
    // Walks to the root on each call; the cost grows with the node's depth.
    while (n->m_parent)
        n = n->m_parent;
    const ElementNode* root = AsElement(n);
    return root && root->extras ? root->extras->observer : nullptr;
}

void Node::SetObserver(TreeObserver* observer)
{
    if (ElementNode* e = AsElement(this))
        if (observer || e->extras)
            e->Extras().observer = observer;
}

const std::vector<std::pair<std::string, std::string>>& Node::RuntimeStyles() const
{
    static const std::vector<std::pair<std::string, std::string>> none;
    const ElementNode* e = AsElement(this);
    return e && e->extras ? e->extras->runtimeStyles : none;
}

void Node::SetRuntimeStyle(const std::string& name, const std::string* value)
{
    ElementNode* e = AsElement(this);
    // Removing a style from an element without extras returns early, with no restyle.
    if (!e || (!value && !e->extras))
        return;
    auto& styles = e->Extras().runtimeStyles;
    auto it = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.first == name; });
    if (value)
    {
        if (it != styles.end())
            it->second = *value;
        else
            styles.emplace_back(name, *value);
    }
    else if (it != styles.end())
    {
        styles.erase(it);
    }
    // Any other call restyles, even when removing a name that was not set.
    InvalidateStyle(this);
}

const std::shared_ptr<const ComputedStyle>& Node::SharedStyle() const
{
    static const std::shared_ptr<const ComputedStyle> none;
    const ElementNode* e = AsElement(this);
    // Text nodes get a shared null pointer, so the returned reference stays valid.
    return e ? e->style : none;
}

void Node::SetStyle(std::shared_ptr<const ComputedStyle> style)
{
    if (ElementNode* e = AsElement(this))
        e->style = std::move(style);
}

void InvalidateStyle(Node* node)
{
    node->styleDirty = true;
    // Stops at the first ancestor already marked: ancestors of a marked node are all marked, so
    // the path down to each dirty node stays marked.
    for (Node* p = node->Parent(); p && !p->descendantStyleDirty; p = p->Parent())
        p->descendantStyleDirty = true;
    if (TreeObserver* observer = node->Observer())
        observer->StyleChanged();
}

void SetStateAndRestyle(Node* node, unsigned bits)
{
    // The XOR keeps only the bits that differ: from hover (0x2) to hover and active (0x6) gives
    // 0x4.
    const unsigned changed = node->State() ^ bits;
    node->SetStateBits(bits);
    if (!changed)
        return;
    TreeObserver* observer = node->Observer();
    // The disabled bit, or a tree with no observer, takes the full invalidation path; otherwise
    // the observer restyles the element alone.
    if (!observer || (changed & kStateDisabled))
        InvalidateStyle(node);
    else
        observer->StateChanged(node);
}

void InvalidateLayout(Node* node)
{
    if (TreeObserver* observer = node->Observer())
        observer->LayoutChanged();
}

static void AppendText(const Node* node, std::wstring& out)
{
    if (node->IsText())
    {
        out += node->Text();
        return;
    }
    // A br gives one line feed and its children are not read.
    if (node->Tag() == "br")
    {
        out += L'\n';
        return;
    }
    for (const Node* c : node->Children())
        AppendText(c, out);
}

std::wstring InnerText(const Node* node)
{
    std::wstring out;
    if (node)
        AppendText(node, out);
    return out;
}

}  // namespace html_engine
