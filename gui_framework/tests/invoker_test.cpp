// Posted calls through real windows: order and thread of the calls, calls that cannot be posted, pending
// calls of a destroyed window, failing calls, and stray invoker messages.
#include "common/invoker.h"
#include "gui_framework/html_view_invoker.h"
#include "gui_framework/tests/test_window.h"
#include "tests/support/waits.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using GuiTest::TestWindow;
using TestSupport::PumpUntil;

namespace {

// Upper bound in milliseconds for each PumpUntil wait that needs posted calls to have run.
const DWORD kTimeoutMs = 20000;

// One run of a posted call, recorded by the call itself: the worker that posted it, its position
// in that worker's sequence, and the thread it ran on.
struct CallRecord
{
    int worker;
    int index;
    DWORD thread;
};

TEST(Invoker, FourWorkersEachRunOnceOnTheWindowThreadInPostingOrder)
{
    const int kWorkers = 4;
    const int kCalls = 500;
    TestWindow window;
    ASSERT_TRUE(window.GetHwnd());
    ASSERT_FALSE(window.IsInvokeRequired());

    // No lock guards records: all pushes happen in calls on the window thread, which the loop
    // below checks through the recorded thread id.
    std::vector<CallRecord> records;  // touched by the calls only, on the window thread
    std::vector<std::thread> workers;
    // Counts, across all workers, the times IsInvokeRequired reported true off the window thread;
    // 4 workers times 500 calls should give 2000.
    std::atomic<int> requiredOnWorkers{0};
    for (int worker = 0; worker < kWorkers; ++worker)
    {
        // The worker number is captured by value because the loop variable changes; the window,
        // the records and the counter are shared by reference.
        workers.emplace_back([&, worker] {
            for (int index = 0; index < kCalls; ++index)
            {
                if (window.IsInvokeRequired())
                    ++requiredOnWorkers;
                // worker and index are copied into each call, so every record names the post that
                // produced it.
                window.InvokeAsync([&records, worker, index] {
                    records.push_back(CallRecord{worker, index, GetCurrentThreadId()});
                });
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    // Posted calls run only while this thread pumps messages; all workers are joined here, so
    // every one of the 2000 posts has been made before pumping starts.
    ASSERT_TRUE(PumpUntil([&] { return records.size() >= size_t(kWorkers * kCalls); }, kTimeoutMs))
        << records.size() << " calls ran";
    // The condition is never true, so this pumps a further 100 ms to let any extra or repeated run
    // show up in the count below.
    PumpUntil([] { return false; }, 100);  // nothing more arrives
    EXPECT_EQ(size_t(kWorkers * kCalls), records.size());
    EXPECT_EQ(kWorkers * kCalls, requiredOnWorkers.load());
    EXPECT_EQ(0u, window.GetPendingCount());

    // next[w] is the index expected next from worker w: each worker's calls must run in its
    // posting order, while calls of different workers may interleave. After the records (0,0),
    // (1,0), (0,1), next is {2, 1, 0, 0}.
    std::vector<int> next(kWorkers, 0);
    for (const CallRecord& record : records)
    {
        EXPECT_EQ(GetCurrentThreadId(), record.thread);
        // ASSERT rather than EXPECT, so the first break in order ends the loop instead of
        // reporting every later record.
        ASSERT_EQ(next[record.worker], record.index) << "worker " << record.worker;
        ++next[record.worker];
    }
    for (int worker = 0; worker < kWorkers; ++worker)
        EXPECT_EQ(kCalls, next[worker]);
}

TEST(Invoker, CallPostedOnTheWindowThreadRunsWhenItsMessageIsDispatched)
{
    TestWindow window;
    EXPECT_FALSE(window.IsInvokeRequired());
    bool requiredElsewhere = false;
    // The same window asked from another thread must report that an invoke is required.
    std::thread([&] { requiredElsewhere = window.IsInvokeRequired(); }).join();
    EXPECT_TRUE(requiredElsewhere);

    std::vector<int> ran;
    window.InvokeAsync([&] {
        ran.push_back(1);
        window.InvokeAsync([&] { ran.push_back(3); });  // a call may post another
    });
    window.InvokeAsync([&] { ran.push_back(2); });
    // A post made on the window thread is queued, not run inside InvokeAsync.
    EXPECT_TRUE(ran.empty());
    // Two calls are pending; the nested post inside the first does not exist until that call runs.
    EXPECT_EQ(2u, window.GetPendingCount());
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 3; }, kTimeoutMs));
    // Call 3 is posted while call 1 runs, so it queues behind call 2, which was already pending.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ran);
}

TEST(Invoker, CallThatCannotBePostedIsFreedAtOnce)
{
    // No window yet.
    {
        // An invoker whose window handle is always null, so nothing it is given can be posted.
        struct NoWindow : Common::Invoker<NoWindow>
        {
            HWND GetHwnd() const { return nullptr; }
        } invoker;
        // With no window there is no owning thread, so an invoke is reported as required.
        EXPECT_TRUE(invoker.IsInvokeRequired());
        auto token = std::make_shared<int>(0);
        bool ran = false;
        invoker.InvokeAsync([token, &ran] { ran = true; });
        // A use count of 1 means the call, and its copy of token, was destroyed inside InvokeAsync
        // rather than stored.
        EXPECT_EQ(1, token.use_count());
        EXPECT_EQ(0u, invoker.GetPendingCount());
        PumpUntil([] { return false; }, 50);
        EXPECT_FALSE(ran);
    }
    // The window is gone.
    TestWindow window;
    EXPECT_FALSE(window.IsInvokeRequired());
    window.Destroy();
    // After Destroy the kept handle no longer names a window, so posting to it fails.
    ASSERT_FALSE(IsWindow(window.GetHwnd()));
    auto token = std::make_shared<int>(0);
    bool ran = false;
    // Posting fails from another thread and from this one alike; both calls are freed at once and
    // neither runs.
    std::thread([&] { window.InvokeAsync([token, &ran] { ran = true; }); }).join();
    window.InvokeAsync([token, &ran] { ran = true; });
    EXPECT_EQ(1, token.use_count());
    EXPECT_EQ(0u, window.GetPendingCount());
    PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(ran);
}

TEST(Invoker, DestroyingDropsPendingCallsUnrun)
{
    auto token = std::make_shared<int>(0);
    int ran = 0;
    {
        TestWindow window;
        window.IsInvokeRequired();
        for (int i = 0; i < 10; ++i)
            window.InvokeAsync([token, &ran] { ++ran; });
        // 11 is the local token plus one copy held by each of the 10 pending calls.
        EXPECT_EQ(11, token.use_count());
        EXPECT_EQ(10u, window.GetPendingCount());
    }
    // Leaving the scope destroys the window, which drops its 10 pending calls and with them their
    // copies of token.
    EXPECT_EQ(1, token.use_count()) << "every argument copy is released";
    PumpUntil([] { return false; }, 100);
    // Pumping after the window is gone must not run any dropped call.
    EXPECT_EQ(0, ran);
}

TEST(Invoker, FailingCallEndsItselfOnly)
{
    TestWindow window;
    window.IsInvokeRequired();
    std::vector<int> ran;
    window.InvokeAsync([&] {
        ran.push_back(1);
        // A standard exception and, below, a thrown int: neither stops later calls from running
        // nor leaves the failing call pending.
        throw std::runtime_error("call failed");
    });
    window.InvokeAsync([&] {
        ran.push_back(2);
        throw 42;
    });
    window.InvokeAsync([&] { ran.push_back(3); });
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 3; }, kTimeoutMs));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ran);
    EXPECT_EQ(0u, window.GetPendingCount());
}

TEST(Invoker, StrayInvokerMessagesAreHandledAndDoNothing)
{
    TestWindow window;
    window.IsInvokeRequired();
    bool ran = false;
    window.InvokeAsync([&] { ran = true; });
    // The synchronous message with no call stored, from anyone.
    EXPECT_EQ(0, SendMessageW(window.GetHwnd(), window.GetSyncMessage(), 0, 0));
    // A posted-call message whose ticket is not pending.
    EXPECT_EQ(0, SendMessageW(window.GetHwnd(), window.GetAsyncMessage(), 12345, 0));
    EXPECT_EQ(0, SendMessageW(window.GetHwnd(), window.GetAsyncMessage(), 0, 0));
    EXPECT_FALSE(ran);
    // The one real call is still pending after the stray messages.
    EXPECT_EQ(1u, window.GetPendingCount());
    // ProcessMessage claims both invoker messages whatever their ticket, and leaves other messages
    // such as WM_PAINT to the caller.
    EXPECT_TRUE(window.ProcessMessage(window.GetSyncMessage(), 0));
    EXPECT_TRUE(window.ProcessMessage(window.GetAsyncMessage(), 7));
    EXPECT_FALSE(window.ProcessMessage(WM_PAINT, 0));
    // The real call still runs once its own posted message is dispatched.
    ASSERT_TRUE(PumpUntil([&] { return ran; }, kTimeoutMs));
}

TEST(Invoker, ViewMessagesAreRegisteredUnderTheViewClassName)
{
    // The message names are built from the template argument's class name plus a suffix, as the
    // expected strings show.
    Common::Invoker<GuiFramework::HtmlView> invoker;
    EXPECT_EQ(RegisterWindowMessageW(L"Common::Invoker<class GuiFramework::HtmlView>::Invokersync"),
              invoker.GetSyncMessage());
    EXPECT_EQ(RegisterWindowMessageW(L"Common::Invoker<class GuiFramework::HtmlView>::Invokerasync"),
              invoker.GetAsyncMessage());
    TestWindow window;
    // Invokers of different classes register different messages, and one invoker's two messages
    // differ from each other.
    EXPECT_NE(invoker.GetAsyncMessage(), window.GetAsyncMessage());
    EXPECT_NE(window.GetSyncMessage(), window.GetAsyncMessage());
}

}  // namespace
