#include "gui_framework/gui_loop.h"

#include "gui_framework/loop_callback_queue.h"

namespace GuiFramework {

HtmlGuiLoop::~HtmlGuiLoop()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_countLock);
    }
    std::deque<LoopTaskPtr> unrun;
    {
        std::lock_guard<std::recursive_mutex> lock(m_taskLock);
        unrun.swap(m_tasks);
    }
}

int HtmlGuiLoop::Run()
{
    MSG message = {};
    // Make sure the thread has a message queue before others may post to it.
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    m_loopThread.store(GetCurrentThreadId());
    // A window count that fell to 0, or a task posted, before the thread was known had no one to wake.
    bool pendingWork = GetWindowCount() == 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_taskLock);
        pendingWork = pendingWork || !m_tasks.empty();
    }
    if (pendingWork)
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);

    for (;;)
    {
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
    m_loopThread.store(0);
    return 0;
}

bool HtmlGuiLoop::RunOneTask()
{
    LoopTaskPtr task;
    bool more;
    {
        std::lock_guard<std::recursive_mutex> lock(m_taskLock);
        if (m_tasks.empty())
            return false;
        task = m_tasks.front();
        m_tasks.pop_front();
        more = !m_tasks.empty();
    }
    // One task per pass: the next one gets a pass of its own even when no other message comes.
    if (more)
        Wake();
    task->Run();
    return true;
}

void HtmlGuiLoop::AddWindow()
{
    std::lock_guard<std::recursive_mutex> lock(m_countLock);
    ++m_windowCount;
}

void HtmlGuiLoop::RemoveWindow()
{
    bool last;
    {
        std::lock_guard<std::recursive_mutex> lock(m_countLock);
        last = --m_windowCount == 0;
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
        std::lock_guard<std::recursive_mutex> lock(m_taskLock);
        m_tasks.push_back(std::move(task));
    }
    Wake();
}

int HtmlGuiLoop::GetWindowCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_countLock);
    return m_windowCount;
}

void HtmlGuiLoop::Wake()
{
    const DWORD thread = m_loopThread.load();
    if (thread)
        PostThreadMessageW(thread, WM_NULL, 0, 0);
}

}  // namespace GuiFramework
