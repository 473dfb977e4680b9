// The message loop with real windows: the last window's close ends Run, windows of another thread count in
// and out, the loop wakes when the count reaches 0 elsewhere or a task is posted, one task per pass.
// Every Run is guarded by a watchdog that ends it with a quit message and fails the test.
#include "gui_framework/gui_loop.h"
#include "gui_framework/loop_callback_queue.h"
#include "gui_framework/tests/test_window.h"
#include "tests/support/waits.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using GuiFramework::HtmlGuiLoop;
using GuiTest::TestWindow;

namespace {

// Ends the loop of the thread that made it (a quit message) when it is not dismissed in time.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::milliseconds limit) : m_thread(GetCurrentThreadId())
    {
        m_watcher = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_dismissed; }))
            {
                m_fired = true;
                PostThreadMessageW(m_thread, WM_QUIT, 0, 0);
            }
        });
    }
    ~Watchdog() { Dismiss(); }

    // Answers whether it had to end the loop.
    bool Dismiss()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_dismissed = true;
        }
        m_done.notify_all();
        if (m_watcher.joinable())
            m_watcher.join();
        return m_fired;
    }

private:
    DWORD m_thread;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_dismissed = false;
    std::atomic<bool> m_fired{false};
    std::thread m_watcher;
};

const DWORD kLimitMs = 30000;
const std::chrono::milliseconds kLimit(kLimitMs);

struct FunctionTask : GuiFramework::ILoopTask
{
    explicit FunctionTask(std::function<void()> body) : body(std::move(body)) {}
    void Run() override { body(); }
    std::function<void()> body;
};

GuiFramework::LoopTaskPtr Task(std::function<void()> body)
{
    return boost::make_shared<FunctionTask>(std::move(body));
}

// Returns once the thread of the window waits for messages in Run's GetMessageW. A thread takes a message
// sent to one of its windows only inside a call that retrieves messages, and Run makes one such call,
// PeekMessageW, before its loop: the first of two messages sent one after the other may be taken there,
// the second is taken in GetMessageW. False when the thread took none in time.
bool WaitUntilRunWaits(HWND window)
{
    return TestSupport::WaitUntilThreadTakesMessages(window, kLimitMs) &&
           TestSupport::WaitUntilThreadTakesMessages(window, kLimitMs);
}

TEST(GuiLoop, ClosingTheLastWindowEndsRunAfterQueuedMessages)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    TestWindow first(loop.get());
    TestWindow second(loop.get());
    TestWindow bystander;  // not counted by the loop
    ASSERT_EQ(2, loop->GetWindowCount());
    PostMessageW(first.GetHwnd(), WM_CLOSE, 0, 0);
    PostMessageW(second.GetHwnd(), WM_CLOSE, 0, 0);
    // Queued behind the last close, before the quit message that the close leads to.
    bool queuedCallRan = false;
    bystander.IsInvokeRequired();
    bystander.InvokeAsync([&] { queuedCallRan = true; });

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    EXPECT_FALSE(watchdog.Dismiss());
    EXPECT_EQ(0, loop->GetWindowCount());
    EXPECT_FALSE(IsWindow(first.GetHwnd()));
    EXPECT_FALSE(IsWindow(second.GetHwnd()));
    EXPECT_TRUE(queuedCallRan);
}

TEST(GuiLoop, WindowOfAnotherThreadCountsInAndOutWhileRunGoesOn)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    TestWindow main(loop.get());
    const HWND mainWindow = main.GetHwnd();
    std::atomic<int> countWhileOpen{0}, countAfter{0};
    std::atomic<bool> mainAliveAfter{false};

    std::thread worker([&] {
        WaitUntilRunWaits(mainWindow);
        {
            TestWindow popup(loop.get());
            countWhileOpen = loop->GetWindowCount();
            TestSupport::PumpMessages();
            popup.Destroy();
        }
        countAfter = loop->GetWindowCount();
        // Run is still running: its thread takes messages.
        TestSupport::WaitUntilThreadTakesMessages(mainWindow, kLimitMs);
        mainAliveAfter = IsWindow(mainWindow) != FALSE;
        PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    });

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    const bool fired = watchdog.Dismiss();
    worker.join();
    EXPECT_FALSE(fired);
    EXPECT_EQ(2, countWhileOpen.load());
    EXPECT_EQ(1, countAfter.load());
    EXPECT_TRUE(mainAliveAfter.load());
    EXPECT_FALSE(IsWindow(mainWindow)) << "Run ended by the main window's close, not before";
}

TEST(GuiLoop, CountReachingZeroOnAnotherThreadWakesTheLoop)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    std::mutex mutex;
    std::condition_variable created;
    bool ready = false;
    std::atomic<bool> destroyed{false};
    // Not counted by the loop: the messages sent to it are taken inside GetMessageW, which goes on waiting.
    TestWindow bystander;
    const HWND loopThreadWindow = bystander.GetHwnd();

    // The only counted window lives on the worker; the loop's thread gets no posted message of its own.
    std::thread worker([&] {
        TestWindow popup(loop.get());
        {
            std::lock_guard<std::mutex> lock(mutex);
            ready = true;
        }
        created.notify_all();
        WaitUntilRunWaits(loopThreadWindow);
        popup.Destroy();
        destroyed = true;
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        created.wait(lock, [&] { return ready; });
    }
    ASSERT_EQ(1, loop->GetWindowCount());

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    const bool fired = watchdog.Dismiss();
    worker.join();
    EXPECT_FALSE(fired) << "the loop was not woken";
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(0, loop->GetWindowCount());
}

TEST(GuiLoop, PostedTasksWakeTheLoopAndRunInOrderOnItsThread)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    TestWindow main(loop.get());
    const HWND mainWindow = main.GetHwnd();
    std::vector<int> ran;  // touched by the tasks only, on the loop's thread
    std::vector<DWORD> threads;

    std::thread worker([&] {
        WaitUntilRunWaits(mainWindow);  // with nothing queued
        for (int i = 0; i < 3; ++i)
            loop->Post(Task([&, i] {
                ran.push_back(i);
                threads.push_back(GetCurrentThreadId());
            }));
        loop->Post(Task([&] { DestroyWindow(mainWindow); }));
    });

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    const bool fired = watchdog.Dismiss();
    worker.join();
    EXPECT_FALSE(fired) << "the loop was not woken";
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ran);
    for (DWORD thread : threads)
        EXPECT_EQ(GetCurrentThreadId(), thread);
}

TEST(GuiLoop, TasksPostedBeforeRunEachGetAPassOfTheirOwn)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    TestWindow main(loop.get());
    std::vector<int> ran;
    // Nothing else is queued: without a pass of their own the later tasks would wait for ever.
    loop->Post(Task([&] { ran.push_back(1); }));
    loop->Post(Task([&] { ran.push_back(2); }));
    loop->Post(Task([&] { main.Destroy(); }));

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    EXPECT_FALSE(watchdog.Dismiss());
    EXPECT_EQ((std::vector<int>{1, 2}), ran);
}

struct RecordingCallback : GuiFramework::LoopCallback
{
    RecordingCallback(std::vector<int>* ran, int id, std::atomic<int>* destroyed)
        : ran(ran), id(id), destroyed(destroyed)
    {
    }
    ~RecordingCallback() override { ++*destroyed; }
    void Run() override { ran->push_back(id); }
    std::vector<int>* ran;
    int id;
    std::atomic<int>* destroyed;
};

TEST(GuiLoop, QueuedCallbacksRunBeforeTheNextMessageAndAreDestroyed)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    TestWindow main(loop.get());
    std::vector<int> ran;
    std::atomic<int> destroyed{0};
    GuiFramework::LoopCallbackQueue::Instance().Push(new RecordingCallback(&ran, 1, &destroyed));
    GuiFramework::LoopCallbackQueue::Instance().Push(new RecordingCallback(&ran, 2, &destroyed));
    PostMessageW(main.GetHwnd(), WM_CLOSE, 0, 0);

    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    EXPECT_FALSE(watchdog.Dismiss());
    EXPECT_EQ((std::vector<int>{1, 2}), ran);
    EXPECT_EQ(2, destroyed.load());
}

TEST(GuiLoop, RunWithoutWindowsReturns)
{
    auto loop = boost::make_shared<HtmlGuiLoop>();
    Watchdog watchdog(kLimit);
    EXPECT_EQ(0, loop->Run());
    EXPECT_FALSE(watchdog.Dismiss());
}

TEST(GuiLoop, DestroyingTheLoopReleasesUnrunTasks)
{
    auto token = std::make_shared<int>(0);
    {
        auto loop = boost::make_shared<HtmlGuiLoop>();
        loop->Post(Task([token] {}));
        EXPECT_EQ(2, token.use_count());
    }
    EXPECT_EQ(1, token.use_count());
}

}  // namespace
