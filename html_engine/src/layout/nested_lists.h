// Lists kept from one use to the next, so that laying out many small blocks does not allocate for each:
// one list per level of nesting, since a list may be taken while one taken before is still in use (the
// lines of an inline-block inside a line).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace html_engine {

template <typename T>
class NestedLists
{
public:
    // An empty list, the lease's own until it ends.
    class Lease
    {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { --m_owner.m_inUse; }

        std::vector<T>& operator*() const { return m_list; }

    private:
        friend class NestedLists;
        Lease(NestedLists& owner, std::vector<T>& list) : m_owner(owner), m_list(list) {}

        NestedLists& m_owner;
        std::vector<T>& m_list;
    };

    Lease Take()
    {
        if (m_lists.size() == m_inUse)
            m_lists.emplace_back();
        std::vector<T>& list = m_lists[m_inUse++];
        list.clear();
        return Lease(*this, list);
    }

private:
    std::deque<std::vector<T>> m_lists;  // a list stays where it is while more are added
    size_t m_inUse = 0;
};

}  // namespace html_engine
