#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace Common {

// A failed Windows call: what it was and the error code it left.
class WinEx : public std::runtime_error
{
public:
    explicit WinEx(const std::string& call, DWORD error = ::GetLastError())
        : std::runtime_error(call + " failed with error " + std::to_string(error)), m_error(error)
    {
    }

    DWORD GetError() const { return m_error; }

private:
    DWORD m_error;
};

}  // namespace Common
