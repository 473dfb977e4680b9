// An uninstall that fails: the removal worker shows the installer-error pop-up with the Windows
// Installer's text for 1603, and closing it ends the tool; the pop-up shown so from dozens of workers
// that end one after another.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "app/tests/main_window_opener.h"
#include "app/tests/page_probe.h"
#include "tests/support/allocating_thread.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

using namespace PageProbe;
using namespace TestSupport;

namespace {

TEST(MainWindow, InstallerFailureShowsThePopupAndEndsTheTool)
{
    VelkFixture::MachineOptions options;
    options.failingMainModule = true;
    VelkFixture::FixtureMachine machine(options);

    boost::shared_ptr<MainFrame> frame = OpenMainWindow();
    ASSERT_TRUE(frame);
    HWND window = frame->GetHwnd();

    ASSERT_TRUE(SetControlInteger(window, "#product", 2));
    ASSERT_TRUE(ClickElement(window, "#find-reference"));
    ASSERT_TRUE(PumpUntil([&] { return IsDisabled(window, "#find-reference"); }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return !IsDisabled(window, "#remove-all"); }, 240000)) << "nothing found";

    ASSERT_TRUE(ClickElement(window, "#remove-all"));
    HWND popup = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (popup = FindPopupView(window)) != nullptr && Centre(popup, "#close").x >= 0; }, 240000))
        << "no installer-error pop-up";
    // The pop-up's owner, the main window, is disabled while it is open.
    EXPECT_FALSE(IsWindowEnabled(window));
    const std::wstring message = Text(popup, "#message");
    EXPECT_NE(std::wstring::npos, message.find(L"Fatal error during installation.")) << message.c_str();
    EXPECT_NE(std::wstring::npos, message.find(L"Code: 1603")) << message.c_str();
    // Nothing after the uninstall step was done: the product's keys are still there.
    for (const VelkFixture::RegistryKey& key : machine.Target().keys)
        EXPECT_TRUE(VelkFixture::KeyExists(key.first, key.second)) << key.second.c_str();

    ASSERT_TRUE(ClickElement(popup, "#close"));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 30000)) << "the tool did not end";
    frame.reset();
    ViewHolderSingleton::Instance().GetWorkers().JoinAll();
}

// The pop-up as the removal worker shows it, on the tool's worker threads, each of which lays out and
// paints it and ends once it is closed. A worker's per-thread state released on freed memory would leave
// its measuring device context behind (the heap checks fill freed memory: CMakeLists.txt) and break the
// heap under the thread that allocates and frees beside them. The tool then closes as after a failed
// removal, its workers joined as the entry point joins them before it returns 0.
TEST(MainWindow, InstallerErrorPopupsFromWorkersThatEndLeaveTheToolClosingNormally)
{
    boost::shared_ptr<MainFrame> frame = OpenMainWindow();
    ASSERT_TRUE(frame);
    HWND window = frame->GetHwnd();
    WorkerThreads& workers = ViewHolderSingleton::Instance().GetWorkers();
    const int kPopups = 10;
    int shown = 0;
    const int dcsBefore = TestSupport::LiveGdiObjects(OBJ_MEMDC);
    {
        TestSupport::AllocatingThread allocating;
        for (int i = 0; i < kPopups; ++i)
        {
            auto ended = std::make_shared<std::atomic<bool>>(false);
            workers.Start([ended] {
                ShowErrorPopup(1603);
                *ended = true;
            });
            HWND popup = nullptr;
            ASSERT_TRUE(PumpUntil(
                [&] { return (popup = FindPopupView(window)) != nullptr && Centre(popup, "#close").x >= 0; }, 60000))
                << "no installer-error pop-up in round " << i;
            if (Text(popup, "#message").find(L"Code: 1603") != std::wstring::npos)
                ++shown;
            ASSERT_TRUE(ClickElement(popup, "#close"));
            ASSERT_TRUE(PumpUntil([&] { return ended->load(); }, 60000)) << "the pop-up of round " << i << " stayed";
            workers.JoinAll();  // the worker's thread has ended
        }
    }
    EXPECT_EQ(kPopups, shown);
    // Each worker's measuring device context went with it.
    EXPECT_EQ(dcsBefore, TestSupport::LiveGdiObjects(OBJ_MEMDC));

    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 30000)) << "the tool did not end";
    frame.reset();
    workers.JoinAll();
}

}  // namespace
