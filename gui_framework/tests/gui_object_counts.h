// Test helper: this process's window and GDI object counts, as GetGuiResources gives them. Wine's
// GetGuiResources is a stub (0 and ERROR_CALL_NOT_IMPLEMENTED); there the windows of the process are
// counted one by one, and the GDI objects by asking the type of every handle index (Wine takes a handle
// whose upper 16 bits are 0 for the live object at that index).
#pragma once

#include <windows.h>

namespace ViewTest {

struct GuiObjectCounts
{
    DWORD user = 0;
    DWORD gdi = 0;
    bool fromGetGuiResources = false;
};

inline BOOL CALLBACK CountDescendant(HWND, LPARAM counter)
{
    ++*reinterpret_cast<DWORD*>(counter);
    return TRUE;
}

// A top-level window of this process and, through EnumChildWindows, all its descendants.
inline BOOL CALLBACK CountOwnTopLevelWindow(HWND window, LPARAM counter)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
    {
        ++*reinterpret_cast<DWORD*>(counter);
        EnumChildWindows(window, &CountDescendant, counter);
    }
    return TRUE;
}

inline GuiObjectCounts CountGuiObjects()
{
    GuiObjectCounts counts;
    SetLastError(0);
    counts.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    const bool userKnown = counts.user != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    SetLastError(0);
    counts.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const bool gdiKnown = counts.gdi != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
    counts.fromGetGuiResources = userKnown && gdiKnown;
    if (!userKnown)
    {
        DWORD windows = 0;
        EnumWindows(&CountOwnTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
        counts.user = windows;
    }
    if (!gdiKnown)
    {
        DWORD objects = 0;
        for (UINT_PTR index = 1; index < 0x10000; ++index)
        {
            if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
                ++objects;
        }
        counts.gdi = objects;
    }
    return counts;
}

}  // namespace ViewTest
