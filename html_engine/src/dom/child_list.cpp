/*
 * Keeps a child list's storage and its one reference per child. While capacity is 1 the union
 * holds a lone child in place; growth moves the children to a heap array. Insert takes references,
 * and Erase and Take hand them back.
 */
#include "html_engine/src/dom/child_list.h"

#include <algorithm>

namespace html_engine {

ChildList::~ChildList()
{
    for (Node* child : *this)
        NodeRef::Adopt(child).Reset();
    // Only a capacity above 1 makes m_heap the active union member.
    if (m_capacity > 1)
        delete[] m_heap;
}

void ChildList::Insert(size_t index, const NodeRef* nodes, size_t count)
{
    if (count == 0)
        return;
    const size_t size = size_t(m_size) + count;
    if (size > m_capacity)
    {
        // Growth at least doubles: one child plus one insert gives capacity 2, then a third child
        // gives max(3, 4) = 4.
        const size_t capacity = std::max(size, size_t(m_capacity) * 2);
        Node** grown = new Node*[capacity];
        std::copy(Data(), Data() + m_size, grown);
        if (m_capacity > 1)
            delete[] m_heap;
        m_heap = grown;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    Node** data = Data();
    // Later children shift right to open a gap of count slots at index.
    std::move_backward(data + index, data + m_size, data + size);
    for (size_t i = 0; i < count; ++i)
        data[index + i] = NodeRef(nodes[i]).HandOver();
    m_size = static_cast<uint32_t>(size);
}

NodeRef ChildList::Erase(size_t index)
{
    Node** data = Data();
    NodeRef erased = NodeRef::Adopt(data[index]);
    std::move(data + index + 1, data + m_size, data + index);
    --m_size;
    return erased;
}

std::vector<NodeRef> ChildList::Take()
{
    std::vector<NodeRef> taken;
    taken.reserve(m_size);
    for (Node* child : *this)
        taken.push_back(NodeRef::Adopt(child));
    if (m_capacity > 1)
        delete[] m_heap;
    // Back to the in-place form a new list has, so Data() reads m_single again.
    m_single = nullptr;
    m_size = 0;
    m_capacity = 1;
    return taken;
}

}  // namespace html_engine
