// The process-wide queue of callbacks that the message loop drains before it dispatches each message.
// Entries run on the loop's thread, outside the queue's critical section, and are destroyed after running.
#pragma once

#include <windows.h>

namespace GuiFramework {

struct LoopCallback
{
    virtual ~LoopCallback() = default;
    virtual void Run() = 0;

    LoopCallback* next = nullptr;
};

class LoopCallbackQueue
{
public:
    // The queue, created on first use; its critical section is deleted at process exit.
    static LoopCallbackQueue& Instance();

    // Takes ownership of the entry.
    void Push(LoopCallback* entry);

    // Runs and destroys every queued entry, first in first out.
    void Drain();

private:
    LoopCallbackQueue();
    ~LoopCallbackQueue();
    LoopCallbackQueue(const LoopCallbackQueue&) = delete;
    LoopCallbackQueue& operator=(const LoopCallbackQueue&) = delete;

    LoopCallback* m_head = nullptr;
    LoopCallback* m_tail = nullptr;
    CRITICAL_SECTION m_lock;
};

}  // namespace GuiFramework
