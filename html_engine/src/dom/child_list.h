// The children of an element, in order: one child is held in place, more on the heap. Most elements of
// a long list have exactly one child, their text, and need no block of their own for it.
#pragma once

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
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + size_; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Node* operator[](size_t i) const { return Data()[i]; }
    Node* front() const { return Data()[0]; }
    Node* back() const { return Data()[size_ - 1]; }

    // Puts count nodes before position index (at most size()).
    void Insert(size_t index, Node* const* nodes, size_t count);
    void Erase(size_t index);
    // Every child out, in order; the list is left empty.
    std::vector<Node*> Take();

private:
    Node* const* Data() const { return capacity_ > 1 ? heap_ : &single_; }
    Node** Data() { return capacity_ > 1 ? heap_ : &single_; }

    union
    {
        Node* single_ = nullptr;   // capacity 1
        Node** heap_;              // capacity above 1
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

}  // namespace html_engine
