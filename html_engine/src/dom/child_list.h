// The children of an element, in order, with one reference to each: one child is held in place, more on
// the heap. Most elements of a long list have exactly one child, their text, and need no block of their
// own for it.
#pragma once

#include "html_engine/src/dom/node_ref.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace html_engine {

class Node;

class ChildList
{
public:
    typedef Node* const* const_iterator;

    ChildList() = default;
    ~ChildList();  // lets go of every child
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + m_size; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Node* operator[](size_t i) const { return Data()[i]; }
    Node* front() const { return Data()[0]; }
    Node* back() const { return Data()[m_size - 1]; }

    // Puts count nodes before position index (at most size()), each with a reference of the list's own.
    // Nothing changes when it throws.
    void Insert(size_t index, const NodeRef* nodes, size_t count);
    // The child at index out, with the list's reference.
    NodeRef Erase(size_t index);
    // Every child out, in order, with the list's references; the list is left empty.
    std::vector<NodeRef> Take();

private:
    Node* const* Data() const { return m_capacity > 1 ? m_heap : &m_single; }
    Node** Data() { return m_capacity > 1 ? m_heap : &m_single; }

    union
    {
        Node* m_single = nullptr;  // capacity 1
        Node** m_heap;             // capacity above 1
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
};

}  // namespace html_engine
