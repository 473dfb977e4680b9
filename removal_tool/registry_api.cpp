#include "removal_tool/registry_api.h"

namespace RemovalTool
{

LONG RegistryApi::OpenKey(HKEY root, LPCWSTR subkey, REGSAM access, PHKEY key) const
{
    return ::RegOpenKeyExW(root, subkey, 0, access, key);
}

LONG RegistryApi::CloseKey(HKEY key) const
{
    return ::RegCloseKey(key);
}

LONG RegistryApi::EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD nameLength) const
{
    return ::RegEnumKeyW(key, index, name, nameLength);
}

LONG RegistryApi::EnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, PFILETIME lastWrite) const
{
    return ::RegEnumKeyExW(key, index, name, nameLength, nullptr, nullptr, nullptr, lastWrite);
}

LONG RegistryApi::DeleteKey(HKEY root, LPCWSTR subkey) const
{
    return ::RegDeleteKeyW(root, subkey);
}

const RegistryApi& SystemRegistry()
{
    static const RegistryApi system;
    return system;
}

LONG RegistryKey::OpenForReading(HKEY root, const wchar_t* subkey)
{
    Close();
    HKEY key = nullptr;
    LONG result = m_api->OpenKey(root, subkey, KEY_READ, &key);
    if (result == ERROR_SUCCESS)
        m_key = key;
    return result;
}

void RegistryKey::Close()
{
    if (m_key) {
        m_api->CloseKey(m_key);
        m_key = nullptr;
    }
}

} // namespace RemovalTool
