// The window thread's message loop. Views count themselves in (WM_CREATE) and out (WM_DESTROY); when a
// dispatched message leaves the count at 0 the loop posts the quit message and Run returns. After each
// dispatched message at most one posted task runs.
#pragma once

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace GuiFramework {

struct ILoopTask
{
    virtual void Run() = 0;

protected:
    ~ILoopTask() = default;
};

typedef boost::shared_ptr<ILoopTask> LoopTaskPtr;

struct IGuiLoop
{
    virtual int Run() = 0;
    virtual void AddWindow() = 0;
    virtual void RemoveWindow() = 0;
    virtual void Post(LoopTaskPtr task) = 0;

protected:
    ~IGuiLoop() = default;
};

typedef boost::shared_ptr<IGuiLoop> GuiLoopPtr;

// Lock rules: the count lock and the task lock are never held together, and no task runs under either.
// A window count that reaches 0 on another thread, and a posted task, wake the loop's thread with a
// thread message, so that Run notices at once.
class HtmlGuiLoop : public IGuiLoop, boost::noncopyable
{
public:
    HtmlGuiLoop() = default;
    ~HtmlGuiLoop();

    int Run() override;
    void AddWindow() override;
    void RemoveWindow() override;
    void Post(LoopTaskPtr task) override;

    int GetWindowCount();

private:
    void Wake();
    bool RunOneTask();

    int m_windowCount = 0;
    std::recursive_mutex m_countLock;
    std::deque<LoopTaskPtr> m_tasks;
    std::recursive_mutex m_taskLock;
    std::atomic<DWORD> m_loopThread{0};  // the thread running Run, 0 while none does
};

}  // namespace GuiFramework
