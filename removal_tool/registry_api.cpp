/*
 * Forwards each RegistryApi call unchanged to the matching wide-character registry function.
 * SystemRegistry hands out one shared instance, built on first use.
 */
#include "removal_tool/registry_api.h"

namespace RemovalTool {

LONG RegistryApi::EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD nameLength) const
{
    return ::RegEnumKeyW(key, index, name, nameLength);
}

LONG RegistryApi::EnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, PFILETIME lastWrite) const
{
    // The reserved, class and class-length arguments are null, so only the name and last-write
    // time come back.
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

}  // namespace RemovalTool
