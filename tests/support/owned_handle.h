/*
 * Owns one kernel handle and closes it when the owner is destroyed or reset; a move hands the
 * handle over and leaves the source empty.
 */
#pragma once

#include <windows.h>

namespace VelkFixture
{

// Owns one kernel handle (file, process): closed when the owner goes.
class OwnedHandle
{
public:
    explicit OwnedHandle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        // Without this check, a self-move would close the handle in Reset and then keep the closed
        // value.
        if (this != &other)
        {
            Reset();
            m_handle = other.m_handle;
            other.m_handle = nullptr;
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    // Null and INVALID_HANDLE_VALUE both mean empty, because failing Windows calls return one or
    // the other.
    bool Valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    void Reset()
    {
        if (Valid())
            CloseHandle(m_handle);
        // Cleared even when the handle was INVALID_HANDLE_VALUE, so the owner always ends up
        // empty.
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

} // namespace VelkFixture
