// Test helper: how many GDI objects of one type (OBJ_MEMDC, OBJ_FONT, ...) this process has alive. Wine
// takes a handle whose upper 16 bits are 0 for the live object at that index, so every index is asked
// (GetGuiResources, which would count them on Windows, is a stub in Wine).
#pragma once

#include <windows.h>

namespace TestSupport {

inline int LiveGdiObjects(DWORD type)
{
    int count = 0;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
    {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) == type)
            ++count;
    }
    return count;
}

}  // namespace TestSupport
