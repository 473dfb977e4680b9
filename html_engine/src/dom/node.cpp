#include "html_engine/src/dom/node.h"

#include "html_engine/engine.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/document/document.h"
#include "html_engine/src/dom/utf.h"

#include <algorithm>

namespace html_engine {

Node::Node(bool isText) : isText_(isText) {}

Node::~Node()
{
    for (Node* child : children_)
    {
        child->parent_ = nullptr;
        child->Release();
    }
}

Node* Node::CreateElement(const std::string& tag)
{
    Node* node = new Node(false);
    node->tag_ = tag;
    std::transform(node->tag_.begin(), node->tag_.end(), node->tag_.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return node;
}

Node* Node::CreateText(std::wstring text)
{
    Node* node = new Node(true);
    node->text_ = std::move(text);
    return node;
}

void Node::Release()
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void Node::SetText(std::wstring text)
{
    text_ = std::move(text);
    if (parent_)
        InvalidateLayout(parent_);
}

const std::wstring* Node::Attribute(const std::string& name) const
{
    for (const auto& a : attributes_)
        if (a.first == name)
            return &a.second;
    return nullptr;
}

void Node::SetAttribute(const std::string& name, std::wstring value)
{
    bool found = false;
    for (auto& a : attributes_)
        if (a.first == name)
        {
            a.second = std::move(value);
            found = true;
            break;
        }
    if (!found)
        attributes_.emplace_back(name, std::move(value));
    UpdateIdAndClasses(name);
    InvalidateStyle(this);
    if (name == "src" || name == "value" || name == "selected")
        InvalidateLayout(this);
}

void Node::RemoveAttribute(const std::string& name)
{
    auto it = std::find_if(attributes_.begin(), attributes_.end(), [&](const auto& a) { return a.first == name; });
    if (it == attributes_.end())
        return;
    attributes_.erase(it);
    UpdateIdAndClasses(name);
    InvalidateStyle(this);
}

void Node::UpdateIdAndClasses(const std::string& name)
{
    if (name == "id")
    {
        const std::wstring* v = Attribute("id");
        id_ = v ? EncodeUtf8(*v) : std::string();
    }
    else if (name == "class")
    {
        classes_.clear();
        const std::wstring* v = Attribute("class");
        if (!v)
            return;
        std::string all = EncodeUtf8(*v);
        size_t i = 0;
        while (i < all.size())
        {
            while (i < all.size() && isspace(static_cast<unsigned char>(all[i])))
                ++i;
            size_t start = i;
            while (i < all.size() && !isspace(static_cast<unsigned char>(all[i])))
                ++i;
            if (i > start)
                classes_.push_back(all.substr(start, i - start));
        }
    }
}

size_t Node::ElementChildCount() const
{
    size_t n = 0;
    for (const Node* c : children_)
        if (c->IsElement())
            ++n;
    return n;
}

Node* Node::ElementChild(size_t n) const
{
    for (Node* c : children_)
        if (c->IsElement() && n-- == 0)
            return c;
    return nullptr;
}

size_t Node::IndexInParent() const
{
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Node::InsertChild(size_t index, Node* child)
{
    if (!child || child == this || child->IsAncestorOf(this))
        return;
    child->AddRef();
    if (child->parent_)
    {
        Node* oldParent = child->parent_;
        size_t oldIndex = child->IndexInParent();
        if (oldParent == this && oldIndex < index)
            --index;
        child->Detach();
    }
    if (index > children_.size())
        index = children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    InvalidateStyle(child);
    InvalidateLayout(this);
}

void Node::AdoptChildren(size_t index, const std::vector<Node*>& nodes)
{
    if (index > children_.size())
        index = children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), nodes.begin(), nodes.end());
    for (Node* n : nodes)
    {
        n->parent_ = this;
        InvalidateStyle(n);
    }
    InvalidateLayout(this);
}

void Node::Detach()
{
    Node* parent = parent_;
    if (!parent)
        return;
    auto& siblings = parent->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end())
        siblings.erase(it);
    parent_ = nullptr;
    InvalidateLayout(parent);
    Release();
}

void Node::RemoveAllChildren()
{
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* c : old)
    {
        c->parent_ = nullptr;
        c->Release();
    }
    InvalidateLayout(this);
}

std::vector<Node*> Node::TakeChildren()
{
    std::vector<Node*> taken;
    taken.swap(children_);
    for (Node* c : taken)
        c->parent_ = nullptr;
    InvalidateLayout(this);
    return taken;
}

bool Node::IsAncestorOf(const Node* other) const
{
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this)
            return true;
    return false;
}

Document* Node::OwnerDocument() const
{
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n->document_;
}

void Node::SetRuntimeStyle(const std::string& name, const std::string* value)
{
    auto it = std::find_if(runtimeStyles_.begin(), runtimeStyles_.end(), [&](const auto& s) { return s.first == name; });
    if (value)
    {
        if (it != runtimeStyles_.end())
            it->second = *value;
        else
            runtimeStyles_.emplace_back(name, *value);
    }
    else if (it != runtimeStyles_.end())
    {
        runtimeStyles_.erase(it);
    }
    InvalidateStyle(this);
}

void Node::SetStyle(std::shared_ptr<const ComputedStyle> style) { style_ = std::move(style); }

void InvalidateStyle(Node* node)
{
    node->styleDirty = true;
    for (Node* p = node->Parent(); p && !p->descendantStyleDirty; p = p->Parent())
        p->descendantStyleDirty = true;
    if (Document* d = node->OwnerDocument())
        d->MarkStyleDirty();
}

void SetStateAndRestyle(Node* node, unsigned bits)
{
    const unsigned changed = node->State() ^ bits;
    node->SetStateBits(bits);
    if (!changed)
        return;
    Document* d = node->OwnerDocument();
    if (!d || (changed & ENGINE_STATE_DISABLED))
        InvalidateStyle(node);
    else
        d->RestyleForState(node);
}

void InvalidateLayout(Node* node)
{
    if (Document* d = node->OwnerDocument())
        d->MarkDirty();
}

static void AppendText(const Node* node, std::wstring& out)
{
    if (node->IsText())
    {
        out += node->Text();
        return;
    }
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
