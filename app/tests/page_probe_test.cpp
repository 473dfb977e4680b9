// The page probe on the real main window, probed from another thread: the probe runs on the window's
// thread while that thread takes its messages, and when the thread does not take the probe, the probe
// gives up after its bound and fails the test with a message, where it would otherwise wait for as long
// as the thread does not answer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/tests/main_window_opener.h"
#include "app/tests/page_probe.h"
#include "tests/support/waits.h"

using namespace PageProbe;
using namespace TestSupport;

namespace {

// Reads the button's text on another thread while this one, the window's, takes its messages.
std::wstring ReadFromAnotherThread(HWND window)
{
    std::wstring text;
    std::atomic<bool> done(false);
    std::thread prober([&] {
        text = Text(window, "#find-reference");
        done = true;
    });
    const bool ended = PumpUntil([&] { return done.load(); }, 60000);
    prober.join();
    EXPECT_TRUE(ended);
    return text;
}

TEST(PageProbe, AProbeFromAnotherThreadRunsOnTheWindowsThreadAndFailsWithinItsBoundWhenThatThreadDoesNotAnswer)
{
    boost::shared_ptr<MainFrame> frame = OpenMainWindow();
    ASSERT_TRUE(frame);
    HWND window = frame->GetHwnd();
    ASSERT_EQ(L"FIND REFERENCES", ReadFromAnotherThread(window));

    // This thread, the window's, waits for the prober and takes no message meanwhile.
    POINT centre{0, 0};
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([&] { centre = Centre(window, "#find-reference"); }).join(),
                                           "did not take a page probe within 10 s");
    EXPECT_EQ(-1, centre.x);

    // Taking its messages again, the thread gets the probe given up, which it does not run; the next probe
    // is answered.
    EXPECT_EQ(L"FIND REFERENCES", ReadFromAnotherThread(window));

    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 30000));
    frame.reset();
    ViewHolderSingleton::Instance().GetWorkers().JoinAll();
}

}  // namespace
