#pragma once

#include <windows.h>

namespace RemovalTool {

// The registry calls the recursive walkers make on an open key. The system's registry answers them; a
// test can put a registry that misbehaves in its place (a key that keeps failing its enumeration, a
// subkey that survives its own deletion), which a real registry cannot be made to do on demand.
class RegistryApi
{
public:
    virtual LONG EnumKey(HKEY key, DWORD index, LPWSTR name, DWORD nameLength) const;
    virtual LONG EnumKeyEx(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, PFILETIME lastWrite) const;
    virtual LONG DeleteKey(HKEY root, LPCWSTR subkey) const;
    virtual ~RegistryApi() = default;
};

// The machine's own registry.
const RegistryApi& SystemRegistry();

}  // namespace RemovalTool
