/*
 * Keeps a singly linked first-in-first-out list of callbacks under one critical section. Push
 * links an entry at the tail from any thread. Drain unlinks entries from the head and runs each
 * one with the lock released, so entries pushed while a callback runs are taken by the same Drain.
 */
#include "gui_framework/loop_callback_queue.h"

#include <memory>

namespace GuiFramework {

LoopCallbackQueue& LoopCallbackQueue::Instance()
{
    static LoopCallbackQueue queue;
    return queue;
}

LoopCallbackQueue::LoopCallbackQueue()
{
    InitializeCriticalSection(&m_lock);
}

LoopCallbackQueue::~LoopCallbackQueue()
{
    while (m_head)
    {
        LoopCallback* entry = m_head;
        m_head = entry->next;
        delete entry;
    }
    DeleteCriticalSection(&m_lock);
}

void LoopCallbackQueue::Push(LoopCallback* entry)
{
    entry->next = nullptr;
    EnterCriticalSection(&m_lock);
    if (m_tail)
        m_tail->next = entry;
    else
        m_head = entry;
    m_tail = entry;
    LeaveCriticalSection(&m_lock);
}

void LoopCallbackQueue::Drain()
{
    EnterCriticalSection(&m_lock);
    while (LoopCallback* entry = m_head)
    {
        m_head = entry->next;
        if (!m_head)
            m_tail = nullptr;
        // The lock is released before Run so that other threads can Push while a callback runs;
        // the entry is already unlinked and the tail reset, so the list stays consistent
        // meanwhile.
        LeaveCriticalSection(&m_lock);
        // Ownership passes to the unique_ptr before Run, so the entry is deleted even when Run
        // throws.
        std::unique_ptr<LoopCallback> owned(entry);
        owned->Run();
        EnterCriticalSection(&m_lock);
    }
    LeaveCriticalSection(&m_lock);
}

}  // namespace GuiFramework
