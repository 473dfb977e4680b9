#pragma once

#include <windows.h>

#include <utility>

namespace Common {

// Implements AddRef and Release of T's IIntrusive base with an atomic 32-bit count that starts at 0;
// the object deletes itself when a Release brings the count to 0.
template <class T>
class DerivedIntrusive final : public T
{
public:
    template <class... Args>
    explicit DerivedIntrusive(Args&&... args) : T(std::forward<Args>(args)...), m_count(0)
    {
    }

    void AddRef() override { ::InterlockedIncrement(&m_count); }

    void Release() override
    {
        if (::InterlockedDecrement(&m_count) == 0)
            delete this;
    }

private:
    ~DerivedIntrusive() = default;

    volatile LONG m_count;
};

}  // namespace Common
