#include "gui_framework/loop_callback_queue.h"

#include <memory>

namespace GuiFramework {

LoopCallbackQueue& LoopCallbackQueue::Instance()
{
    static LoopCallbackQueue queue;
    return queue;
}

LoopCallbackQueue::LoopCallbackQueue() { InitializeCriticalSection(&lock_); }

LoopCallbackQueue::~LoopCallbackQueue()
{
    while (head_) {
        LoopCallback* entry = head_;
        head_ = entry->next;
        delete entry;
    }
    DeleteCriticalSection(&lock_);
}

void LoopCallbackQueue::Push(LoopCallback* entry)
{
    entry->next = nullptr;
    EnterCriticalSection(&lock_);
    if (tail_)
        tail_->next = entry;
    else
        head_ = entry;
    tail_ = entry;
    LeaveCriticalSection(&lock_);
}

void LoopCallbackQueue::Drain()
{
    EnterCriticalSection(&lock_);
    while (LoopCallback* entry = head_) {
        head_ = entry->next;
        if (!head_)
            tail_ = nullptr;
        LeaveCriticalSection(&lock_);
        std::unique_ptr<LoopCallback> owned(entry);
        owned->Run();
        EnterCriticalSection(&lock_);
    }
    LeaveCriticalSection(&lock_);
}

}  // namespace GuiFramework
