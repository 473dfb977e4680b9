#include "html_engine/src/dom/child_list.h"

#include <algorithm>

namespace html_engine {

ChildList::~ChildList()
{
    if (capacity_ > 1)
        delete[] heap_;
}

void ChildList::Insert(size_t index, Node* const* nodes, size_t count)
{
    if (count == 0)
        return;
    const size_t size = size_t(size_) + count;
    if (size > capacity_)
    {
        const size_t capacity = std::max(size, size_t(capacity_) * 2);
        Node** grown = new Node*[capacity];
        std::copy(Data(), Data() + size_, grown);
        if (capacity_ > 1)
            delete[] heap_;
        heap_ = grown;
        capacity_ = static_cast<uint32_t>(capacity);
    }
    Node** data = Data();
    std::move_backward(data + index, data + size_, data + size);
    std::copy(nodes, nodes + count, data + index);
    size_ = static_cast<uint32_t>(size);
}

void ChildList::Erase(size_t index)
{
    Node** data = Data();
    std::move(data + index + 1, data + size_, data + index);
    --size_;
}

std::vector<Node*> ChildList::Take()
{
    std::vector<Node*> taken(begin(), end());
    if (capacity_ > 1)
        delete[] heap_;
    single_ = nullptr;
    size_ = 0;
    capacity_ = 1;
    return taken;
}

}  // namespace html_engine
