#include "gui_framework/gui_loop.h"

#include "gui_framework/loop_callback_queue.h"

namespace GuiFramework {

HtmlGuiLoop::~HtmlGuiLoop()
{
    {
        std::lock_guard<std::recursive_mutex> lock(countLock_);
    }
    std::deque<LoopTaskPtr> unrun;
    {
        std::lock_guard<std::recursive_mutex> lock(taskLock_);
        unrun.swap(tasks_);
    }
}

int HtmlGuiLoop::Run()
{
    MSG message = {};
    // Make sure the thread has a message queue before others may post to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    loopThread_.store(GetCurrentThreadId());
    // A window count that fell to 0, or a task posted, before the thread was known had no one to wake.
    bool pendingWork = GetWindowCount() == 0;
    {
        std::lock_guard<std::recursive_mutex> lock(taskLock_);
        pendingWork = pendingWork || !tasks_.empty();
    }
    if (pendingWork)
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);

    for (;;) {
        const BOOL fetched = GetMessageW(&message, nullptr, 0, 0);
        if (fetched == 0 || fetched == -1)
            break;
        LoopCallbackQueue::Instance().Drain();

        TranslateMessage(&message);
        DispatchMessageW(&message);

        if (GetWindowCount() == 0)
            PostQuitMessage(0);
        else
            RunOneTask();
    }
    loopThread_.store(0);
    return 0;
}

bool HtmlGuiLoop::RunOneTask()
{
    LoopTaskPtr task;
    bool more;
    {
        std::lock_guard<std::recursive_mutex> lock(taskLock_);
        if (tasks_.empty())
            return false;
        task = tasks_.front();
        tasks_.pop_front();
        more = !tasks_.empty();
    }
    // One task per pass: the next one gets a pass of its own even when no other message comes.
    if (more)
        Wake();
    task->Run();
    return true;
}

void HtmlGuiLoop::AddWindow()
{
    std::lock_guard<std::recursive_mutex> lock(countLock_);
    ++windowCount_;
}

void HtmlGuiLoop::RemoveWindow()
{
    bool last;
    {
        std::lock_guard<std::recursive_mutex> lock(countLock_);
        last = --windowCount_ == 0;
    }
    // The loop may be waiting for a message that would never come (the last window went on another thread,
    // or outside a dispatched message): wake it so that it sees the count.
    if (last)
        Wake();
}

void HtmlGuiLoop::Post(LoopTaskPtr task)
{
    if (!task)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(taskLock_);
        tasks_.push_back(std::move(task));
    }
    Wake();
}

int HtmlGuiLoop::GetWindowCount()
{
    std::lock_guard<std::recursive_mutex> lock(countLock_);
    return windowCount_;
}

void HtmlGuiLoop::Wake()
{
    const DWORD thread = loopThread_.load();
    if (thread)
        PostThreadMessageW(thread, WM_NULL, 0, 0);
}

}  // namespace GuiFramework
