#pragma once

#include <windows.h>

namespace RemovalTool
{

// The registry calls the recursive walkers make. The system's registry answers them; a test can put a
// registry that misbehaves in its place (a key that keeps failing its enumeration, a subkey that
// survives its own deletion), which a real registry cannot be made to do on demand.
class RegistryApi
{
public:
    virtual LONG OpenKey(HKEY root, LPCWSTR subkey, REGSAM access, PHKEY key) const;
    virtual LONG CloseKey(HKEY key) const;
    virtual LONG EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD nameLength) const;
    virtual LONG EnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, PFILETIME lastWrite) const;
    virtual LONG DeleteKey(HKEY root, LPCWSTR subkey) const;
    virtual ~RegistryApi() = default;
};

// The machine's own registry.
const RegistryApi& SystemRegistry();

// An open registry key, closed through the same registry when it goes out of scope.
class RegistryKey
{
public:
    explicit RegistryKey(const RegistryApi& api = SystemRegistry())
        : m_api(&api)
    {
    }
    ~RegistryKey()
    {
        Close();
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens root\subkey for reading (KEY_READ, the process's own registry view).
    LONG OpenForReading(HKEY root, const wchar_t* subkey);
    void Close();
    HKEY Get() const
    {
        return m_key;
    }

private:
    const RegistryApi* m_api;
    HKEY m_key = nullptr;
};

} // namespace RemovalTool
