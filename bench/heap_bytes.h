// Bytes held in the process's heaps by blocks in use, each block's overhead included: the benchmarks'
// memory figures (what a change of the program keeps alive, not what the system reserved for it).
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

inline size_t HeapBytesInUse()
{
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    if (count > heaps.size())
    {
        heaps.resize(count);
        count = GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    }
    size_t total = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i)
    {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
        {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData + entry.cbOverhead;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}
