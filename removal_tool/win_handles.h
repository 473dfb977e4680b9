#pragma once

#include <windows.h>

namespace RemovalTool
{

// A kernel handle closed with CloseHandle. Holds nullptr or INVALID_HANDLE_VALUE as "no handle".
class UniqueHandle
{
public:
    explicit UniqueHandle(HANDLE handle = nullptr)
        : m_handle(handle)
    {
    }
    ~UniqueHandle()
    {
        Reset(nullptr);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // Closes the handle held so far and takes the new one.
    void Reset(HANDLE handle)
    {
        if (IsValid())
            ::CloseHandle(m_handle);
        m_handle = handle;
    }

    bool IsValid() const
    {
        return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE;
    }
    HANDLE Get() const
    {
        return m_handle;
    }

private:
    HANDLE m_handle;
};

// A directory listing handle from FindFirstFileW, closed with FindClose.
class FindHandle
{
public:
    explicit FindHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~FindHandle()
    {
        if (IsValid())
            ::FindClose(m_handle);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    bool IsValid() const
    {
        return m_handle != INVALID_HANDLE_VALUE;
    }
    HANDLE Get() const
    {
        return m_handle;
    }

private:
    HANDLE m_handle;
};

} // namespace RemovalTool
