#pragma once

namespace Common {

// Intrusive reference counting. No virtual destructor: an object is destroyed by its own Release,
// which knows the concrete class.
struct IIntrusive
{
    virtual void AddRef() = 0;
    virtual void Release() = 0;

protected:
    ~IIntrusive() = default;
};

}  // namespace Common
