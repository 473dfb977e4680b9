// An uninstall that fails: the removal worker shows the installer-error pop-up with the Windows
// Installer's text for 1603, and closing it ends the tool.
#include <gtest/gtest.h>

#include "app/tests/main_window_opener.h"
#include "app/tests/page_probe.h"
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

}  // namespace
