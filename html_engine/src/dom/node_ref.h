// An owned reference to a node. A node lives while it is referenced: by a NodeRef, by its parent (each
// child list holds one reference per child) or by a holder of the public interface's element handle.
// Only NodeRef changes a node's reference count (its two counting functions are defined with the node,
// in node.cpp).
#pragma once

#include <utility>

namespace html_engine {

class Node;

class NodeRef
{
public:
    NodeRef() = default;
    // A new reference to `node` (none when null).
    explicit NodeRef(Node* node) : m_node(node)
    {
        if (m_node)
            Count(m_node);
    }
    // Takes over the reference its holder had: the one a node is made with, a child list's, a handle's.
    static NodeRef Adopt(Node* node)
    {
        NodeRef adopted;
        adopted.m_node = node;
        return adopted;
    }
    NodeRef(const NodeRef& other) : NodeRef(other.m_node) {}
    NodeRef(NodeRef&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    // The new node is referenced before the old one is let go.
    NodeRef& operator=(NodeRef other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~NodeRef()
    {
        if (m_node)
            Uncount(m_node);
    }

    Node* Get() const { return m_node; }
    Node* operator->() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }

    void Reset() { NodeRef().Swap(*this); }
    void Swap(NodeRef& other) noexcept { std::swap(m_node, other.m_node); }
    // Gives the reference to a holder of the bare pointer (a child list, a handle of the public
    // interface), which gives it back through Adopt; this one is left empty.
    Node* HandOver() { return std::exchange(m_node, nullptr); }

private:
    static void Count(Node* node);
    static void Uncount(Node* node);  // the last reference deletes the node

    Node* m_node = nullptr;
};

}  // namespace html_engine
