// The window strategies on real windows: the border hit-test table, the size limits, the caption hit test
// over scripted page elements, the ignored close request and the rounded region.
#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/win_handles.h"
#include "gui_framework/ignore_exit_strategy.h"
#include "gui_framework/move_window_strategy.h"
#include "gui_framework/resize_window_strategy.h"
#include "gui_framework/round_rect_strategy.h"
#include "gui_framework/tests/fake_engine.h"

using namespace GuiFramework;

namespace {

// A frameless pop-up of the given size at the given place: its client area is the whole window.
class PlainWindow
{
public:
    // Registration is attempted for every window; after the first it fails because the class
    // already exists, which is harmless since later windows reuse it. With WS_POPUP and no frame
    // styles, client and window rectangles coincide, so the test offsets below serve as both
    // window and client coordinates.
    PlainWindow(int x, int y, int width, int height)
    {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StrategyTestWindow";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, L"StrategyTestWindow", L"", WS_POPUP, x, y, width, height, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    ~PlainWindow() { DestroyWindow(m_window); }
    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

// Each coordinate goes through short before WORD so a negative screen position survives packing
// into a 16-bit half: -18 is stored as 0xFFEE and reads back as -18 when the halves are taken as
// signed values.
LPARAM ScreenPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// One row of the border table: a client point, the hit code expected back and whether the strategy
// should claim the message.
struct HitCase
{
    int x, y;
    LRESULT code;
    bool handled;
};

// A 400 x 300 client area: 3-pixel bands at the left and top, 2-pixel bands at the right and bottom.
const HitCase kBorderCases[] = {
    {0, 0, HTTOPLEFT, true},    {399, 299, HTBOTTOMRIGHT, true}, {2, 150, HTLEFT, true},
    {398, 150, HTRIGHT, true},  {3, 150, HTCLIENT, false},       {397, 150, HTCLIENT, false},
    {399, 0, HTTOPRIGHT, true}, {0, 299, HTBOTTOMLEFT, true},    {200, 2, HTTOP, true},
    {200, 3, HTCLIENT, false},  {200, 298, HTBOTTOM, true},      {200, 297, HTCLIENT, false},
    {2, 2, HTTOPLEFT, true},    {3, 3, HTCLIENT, false},         {200, 150, HTCLIENT, false},
};

// The client-relative table is replayed with the window placed at the given screen position, so
// the strategy has to subtract the window's own origin; with the window at (50, 60) the client
// point (2, 150) is sent as screen point (52, 210).
void ExpectBorderTable(int left, int top)
{
    PlainWindow window(left, top, 400, 300);
    ASSERT_TRUE(window.Get());
    HtmlResizeWindowStrategy2 strategy;
    for (const HitCase& c : kBorderCases)
    {
        SCOPED_TRACE("client point " + std::to_string(c.x) + "," + std::to_string(c.y));
        int handled = 0;
        LRESULT code = strategy.OnMessage(window.Get(), WM_NCHITTEST, 0, ScreenPoint(left + c.x, top + c.y), &handled);
        EXPECT_EQ(c.code, code);
        // A border point sets handled to 1; an inner point returns HTCLIENT and leaves handled at
        // 0, so the strategy does not claim it.
        EXPECT_EQ(c.handled ? 1 : 0, handled);
    }
    // Outside the window: the client code, not handled.
    int handled = 0;
    // One pixel left of the window lies in no border band, so it is answered like an inner point.
    EXPECT_EQ(HTCLIENT, strategy.OnMessage(window.Get(), WM_NCHITTEST, 0, ScreenPoint(left - 1, top + 150), &handled));
    EXPECT_EQ(0, handled);
}

TEST(ResizeStrategy, BorderHitTestTable)
{
    ExpectBorderTable(50, 60);
}

// At (-200, -100) the client point (0, 0) is sent as screen point (-200, -100), which only matches
// if the packed coordinates are read back as signed.
TEST(ResizeStrategy, NegativeScreenCoordinatesAreTestedWhereTheyAre)
{
    // A window partly left of and above the primary monitor's origin, as on a monitor placed there.
    ExpectBorderTable(-200, -100);
}

TEST(ResizeStrategy, OtherMessagesAreNotHandled)
{
    PlainWindow window(0, 0, 400, 300);
    HtmlResizeWindowStrategy2 strategy;
    // Messages the resize strategy does not act on return 0 and leave handled at 0, including the
    // right-button release that the move strategy acts on.
    for (UINT message : {UINT(WM_CLOSE), UINT(WM_SIZE), UINT(WM_NCRBUTTONUP), UINT(WM_USER)})
    {
        int handled = 0;
        EXPECT_EQ(0, strategy.OnMessage(window.Get(), message, 0, 0, &handled));
        EXPECT_EQ(0, handled);
    }
    EXPECT_EQ(100u, strategy.GetPriority());
}

TEST(ResizeStrategy, SizeLimitsComeFromThePageAndTheMonitorsWorkArea)
{
    // FakeEngine keeps its state in one shared instance, so it is reset before the page's minimum
    // size is set for this test.
    FakeEngine::Reset();
    FakeEngine::Get().minWidth = 320;
    FakeEngine::Get().minHeight = 240;
    PlainWindow window(10, 10, 400, 300);
    HtmlResizeWindowStrategy2 strategy;
    // Attach answers false here, yet the strategy still serves WM_GETMINMAXINFO below, so that
    // answer does not stop it from handling messages.
    EXPECT_FALSE(strategy.Attach(window.Get()));

    MINMAXINFO info = {};
    // A sentinel in a field outside the size fields, checked at the end to show the strategy
    // writes only what it sets.
    info.ptReserved.x = 77;
    int handled = 0;
    EXPECT_EQ(0, strategy.OnMessage(window.Get(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), &handled));
    EXPECT_EQ(1, handled);

    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // The expectations come from the monitor nearest the window, so they follow whatever screen
    // layout the test runs on.
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window.Get(), MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_EQ(320, info.ptMinTrackSize.x);
    EXPECT_EQ(240, info.ptMinTrackSize.y);
    EXPECT_EQ(monitor.rcWork.right - monitor.rcWork.left, info.ptMaxSize.x);
    EXPECT_EQ(monitor.rcWork.bottom - monitor.rcWork.top, info.ptMaxSize.y);
    // The maximised position is the work area's offset inside its monitor, not the work area's
    // screen position.
    EXPECT_EQ(monitor.rcWork.left - monitor.rcMonitor.left, info.ptMaxPosition.x);
    EXPECT_EQ(monitor.rcWork.top - monitor.rcMonitor.top, info.ptMaxPosition.y);
    EXPECT_EQ(77, info.ptReserved.x);  // what Windows filled in stays
}

// Builds a monitor description with no real monitor behind it, so FillMinMaxInfo can be fed
// layouts the test machine lacks.
MONITORINFO Monitor(RECT whole, RECT work, bool primary)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    monitor.rcMonitor = whole;
    monitor.rcWork = work;
    monitor.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
    return monitor;
}

// Windows takes the maximised position relative to the monitor the window maximises on. (Wine under Xvfb
// has one monitor, so the monitors here are described rather than real.)
TEST(ResizeStrategy, MaximisedPositionIsRelativeToTheMonitor)
{
    struct Case
    {
        const char* what;
        MONITORINFO monitor;
        POINT position;
        POINT size;
    } cases[] = {
        {"primary, task bar at the bottom",
         Monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true),
         {0, 0},
         {1920, 1040}},
        {"primary, task bar at the left",
         Monitor({0, 0, 1920, 1080}, {60, 0, 1920, 1080}, true),
         {60, 0},
         {1860, 1080}},
        {"secondary at the right, task bar at the top",
         Monitor({1920, 0, 3200, 1024}, {1920, 40, 3200, 1024}, false),
         {0, 40},
         {1280, 984}},
        {"secondary at the left", Monitor({-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false), {0, 0}, {1280, 1024}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MINMAXINFO info = {};
        // For the third case: the work area's left minus the monitor's left is 1920 - 1920 = 0 and
        // its top minus the monitor's top is 40 - 0 = 40, while the size is 3200 - 1920 = 1280 by
        // 1024 - 40 = 984; the last two arguments become the minimum track size.
        FillMinMaxInfo(info, c.monitor, 200, 100);
        EXPECT_EQ(c.position.x, info.ptMaxPosition.x);
        EXPECT_EQ(c.position.y, info.ptMaxPosition.y);
        EXPECT_EQ(c.size.x, info.ptMaxSize.x);
        EXPECT_EQ(c.size.y, info.ptMaxSize.y);
        EXPECT_EQ(200, info.ptMinTrackSize.x);
        EXPECT_EQ(100, info.ptMinTrackSize.y);
    }
}

TEST(IgnoreExitStrategy, SwallowsOnlyThePlainCloseRequest)
{
    IgnoreExitStrategy strategy;
    // Only WM_CLOSE with wParam 0 is claimed; WM_CLOSE with wParam 1 or 2, WM_DESTROY and SC_CLOSE
    // pass unclaimed, and every case returns 0.
    struct Case
    {
        UINT message;
        WPARAM wParam;
        int handled;
    } cases[] = {
        {WM_CLOSE, 0, 1}, {WM_CLOSE, 1, 0}, {WM_CLOSE, 2, 0}, {WM_DESTROY, 0, 0}, {WM_SYSCOMMAND, SC_CLOSE, 0}};
    for (const Case& c : cases)
    {
        int handled = 0;
        // A null window is passed, so these answers depend only on the message and its wParam.
        EXPECT_EQ(0, strategy.OnMessage(nullptr, c.message, c.wParam, 0, &handled));
        EXPECT_EQ(c.handled, handled) << "message " << c.message << " wParam " << c.wParam;
    }
    EXPECT_EQ(0u, strategy.GetPriority());
    EXPECT_FALSE(strategy.Attach(nullptr));
}

class MoveStrategyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from a reset engine holding a caption-area div, a button nested inside
        // it and an unrelated paragraph.
        FakeEngine::Reset();
        // <div caption-area><button/></div> and a plain paragraph.
        caption = FakeEngine::AddElement("div");
        caption->attributes["caption-area"] = L"";
        button = FakeEngine::AddElement("button", L"x", caption);
        paragraph = FakeEngine::AddElement("p");
    }
    // Every element reference the strategy takes from the fake engine during a test must have been
    // released by the time the test ends.
    void TearDown() override { EXPECT_EQ(0, FakeEngine::OutstandingReferences()); }

    // Names the element the engine reports under the point, then sends a hit test at screen point
    // (-18, 47); with the window at (-30, 40) that is client point (12, 7).
    LRESULT HitTest(HtmlMoveWindowStrategy2& strategy, FakeEngine::Element* under, int* handled)
    {
        FakeEngine::Get().elementAtPoint = under;
        return strategy.OnMessage(window.Get(), WM_NCHITTEST, 0, ScreenPoint(-30 + 12, 40 + 7), handled);
    }

    // The window sits partly left of the screen origin so the screen-to-client conversion is
    // exercised with a negative x.
    PlainWindow window{-30, 40, 400, 300};
    FakeEngine::Element* caption = nullptr;
    FakeEngine::Element* button = nullptr;
    FakeEngine::Element* paragraph = nullptr;
};

TEST_F(MoveStrategyTest, ACaptionElementDragsAndAButtonInsideItDoesNot)
{
    HtmlMoveWindowStrategy2 strategy(false);
    int handled = 0;
    EXPECT_EQ(HTCAPTION, HitTest(strategy, caption, &handled));
    EXPECT_EQ(1, handled);
    // The engine was asked at the client point, from a screen point left of the origin.
    ASSERT_EQ(1u, FakeEngine::Get().pointsAsked.size());
    EXPECT_EQ(12, FakeEngine::Get().pointsAsked[0].x);
    EXPECT_EQ(7, FakeEngine::Get().pointsAsked[0].y);

    handled = 0;
    // Only the element carrying caption-area drags: its own button child answers HTCLIENT
    // unclaimed, so the attribute does not pass down to children.
    EXPECT_EQ(HTCLIENT, HitTest(strategy, button, &handled));
    EXPECT_EQ(0, handled);
    EXPECT_EQ(HTCLIENT, HitTest(strategy, paragraph, &handled));
    EXPECT_EQ(0, handled);
    // With no element under the point, the strategy answers the client code and does not claim the
    // message.
    EXPECT_EQ(HTCLIENT, HitTest(strategy, nullptr, &handled));
    EXPECT_EQ(0, handled);
}

TEST_F(MoveStrategyTest, ATransparentStrategyLetsTheHitTestFallThrough)
{
    // Built with true, a caption point answers HTTRANSPARENT and is still claimed, so the hit test
    // falls through to what lies beneath; non-caption points behave as before.
    HtmlMoveWindowStrategy2 strategy(true);
    int handled = 0;
    EXPECT_EQ(HTTRANSPARENT, HitTest(strategy, caption, &handled));
    EXPECT_EQ(1, handled);
    handled = 0;
    EXPECT_EQ(HTCLIENT, HitTest(strategy, button, &handled));
    EXPECT_EQ(0, handled);
}

TEST_F(MoveStrategyTest, OtherMessagesAreNotHandled)
{
    HtmlMoveWindowStrategy2 strategy(false);
    for (UINT message : {UINT(WM_CLOSE), UINT(WM_GETMINMAXINFO), UINT(WM_NCRBUTTONUP)})
    {
        int handled = 0;
        // WM_NCRBUTTONUP off the caption (wParam HTCLIENT) shows no menu.
        EXPECT_EQ(0, strategy.OnMessage(window.Get(), message, HTCLIENT, 0, &handled));
        EXPECT_EQ(0, handled);
    }
}

// A frameless window with a system menu that records the system commands it receives.
class MenuWindow
{
public:
    MenuWindow()
    {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &MenuWindow::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"StrategyMenuWindow";
        RegisterClassExW(&windowClass);
        // The window has a system menu, minimize and maximize boxes and a sizing frame, sits
        // partly left of the screen origin and is shown; the command log is cleared so each test
        // reads only its own commands.
        m_window = CreateWindowExW(0, L"StrategyMenuWindow", L"",
                                   WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, -300, 100,
                                   400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(m_window, SW_SHOW);
        s_commands.clear();
    }
    ~MenuWindow() { DestroyWindow(m_window); }
    HWND Get() const { return m_window; }

    // Static because the window procedure has no per-window object to write to.
    static std::vector<WPARAM> s_commands;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SYSCOMMAND)
        {
            // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are
            // masked off before recording; returning 0 keeps DefWindowProc from acting, so a
            // chosen Minimize is logged while the window stays as it is.
            s_commands.push_back(wParam & 0xFFF0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window;
};

std::vector<WPARAM> MenuWindow::s_commands;

// Shared between the test and the timer callback, which receives no context of its own.
struct MenuCheck
{
    HWND window = nullptr;
    UINT states[4] = {};  // size, maximize, minimize, restore
    bool seen = false;
    bool choose = false;  // pick Minimize instead of dismissing
};
MenuCheck g_menuCheck;

// Runs inside the menu's own loop: reads the items' states, then dismisses the menu or picks Minimize.
void CALLBACK WhileMenuIsOpen(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The thread timer is killed first so the callback runs only once, although the menu loop
    // keeps dispatching messages.
    KillTimer(nullptr, timer);
    // The states are read while the menu is open, after it has set its items, and kept for the
    // test to check once the menu has closed.
    HMENU menu = GetSystemMenu(g_menuCheck.window, FALSE);
    const UINT commands[4] = {SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE};
    for (int i = 0; i < 4; ++i)
        g_menuCheck.states[i] = GetMenuState(menu, commands[i], MF_BYCOMMAND);
    g_menuCheck.seen = true;
    // The open pop-up is found by its window class so a keystroke can be posted to it; without it,
    // or when not choosing, the menu is ended instead.
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (g_menuCheck.choose && popup)
    {
        // Take Minimize by its mnemonic, read from the item's own text ("Mi&nimize").
        wchar_t text[64] = {};
        GetMenuStringW(menu, SC_MINIMIZE, text, 64, MF_BYCOMMAND);
        const wchar_t* amp = wcschr(text, L'&');
        // The character after '&' is the item's mnemonic, lowered; 'n' is sent if the text has no
        // '&'.
        PostMessageW(popup, WM_CHAR, amp ? towlower(amp[1]) : L'n', 0);
    }
    else
    {
        EndMenu();
    }
}

TEST(MoveStrategySystemMenu, OpensOnTheCaptionAndDismissingSendsNothing)
{
    MenuWindow window;
    HtmlMoveWindowStrategy2 strategy(false);
    g_menuCheck = MenuCheck();
    g_menuCheck.window = window.Get();
    // The timer is set before OnMessage because the call runs the menu and returns only after it
    // closes, so the check has to happen from inside the menu's own loop.
    SetTimer(nullptr, 0, 300, &WhileMenuIsOpen);
    int handled = 0;
    // A right-button release on the caption, at a point left of the primary monitor.
    EXPECT_EQ(0, strategy.OnMessage(window.Get(), WM_NCRBUTTONUP, HTCAPTION, ScreenPoint(-250, 120), &handled));
    // Opening the menu still leaves the message unclaimed.
    EXPECT_EQ(0, handled);
    // (Wine sets the items of a system menu from the window's style as it opens it, so only Minimize,
    // which the strategy enables, is checked here.)
    ASSERT_TRUE(g_menuCheck.seen);
    EXPECT_FALSE(g_menuCheck.states[2] & MF_GRAYED);
    // Dismissing the menu must produce no system command at all.
    EXPECT_TRUE(MenuWindow::s_commands.empty());
}

TEST(MoveStrategySystemMenu, ChoosingMinimizeSendsItsSystemCommand)
{
    MenuWindow window;
    HtmlMoveWindowStrategy2 strategy(false);
    g_menuCheck = MenuCheck();
    g_menuCheck.window = window.Get();
    g_menuCheck.choose = true;
    SetTimer(nullptr, 0, 300, &WhileMenuIsOpen);
    int handled = 0;
    EXPECT_EQ(0, strategy.OnMessage(window.Get(), WM_NCRBUTTONUP, HTCAPTION, ScreenPoint(-250, 120), &handled));
    EXPECT_EQ(0, handled);
    ASSERT_TRUE(g_menuCheck.seen);
    // Choosing Minimize reaches the window as exactly one WM_SYSCOMMAND carrying SC_MINIMIZE.
    EXPECT_EQ(std::vector<WPARAM>{SC_MINIMIZE}, MenuWindow::s_commands);
}

// GetWindowRgn copies the window's region into a fresh region, in coordinates relative to the
// window's top-left corner; if the window has no region the copy fails and the empty region
// contains no point.
bool Inside(HWND window, int x, int y)
{
    const Common::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    GetWindowRgn(window, region.Get());
    return PtInRegion(region.Get(), x, y) != FALSE;
}

// Only the top corners are cut: (0, 0) and (width - 1, 0) fall outside, while both bottom corners,
// the middle of the top edge and a point 10 pixels down the left edge stay inside; x equal to
// width is one past the right edge.
void ExpectRoundedTopCorners(HWND window, int width, int height)
{
    EXPECT_FALSE(Inside(window, 0, 0));
    EXPECT_FALSE(Inside(window, width - 1, 0));
    EXPECT_TRUE(Inside(window, 0, height - 1));
    EXPECT_TRUE(Inside(window, width - 1, height - 1));
    EXPECT_TRUE(Inside(window, width / 2, 0));
    EXPECT_TRUE(Inside(window, 0, 10));
    EXPECT_TRUE(Inside(window, width / 2, height / 2));
    EXPECT_FALSE(Inside(window, width, height / 2));
    RECT box;
    {
        const Common::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        GetWindowRgn(window, region.Get());
        GetRgnBox(region.Get(), &box);
    }
    // The region's box must end exactly at the window's width and height, with no extra row or
    // column.
    EXPECT_EQ(width, box.right);
    EXPECT_EQ(height, box.bottom);
}

TEST(RoundRectStrategy, RoundsTheTopCornersAndFollowsSizeChanges)
{
    PlainWindow window(20, 20, 400, 300);
    // Attach measures the window and gives it the rounded region; true means the region was set.
    HtmlWindowRoundRectStrategy strategy(10, 10);
    EXPECT_TRUE(strategy.Attach(window.Get()));
    ExpectRoundedTopCorners(window.Get(), 400, 300);

    // The window grows: its size message makes the region anew.
    SetWindowPos(window.Get(), nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    int handled = 0;
    // The size message rebuilds the region for 500 by 350 but is left unclaimed.
    EXPECT_EQ(0, strategy.OnMessage(window.Get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 350), &handled));
    EXPECT_EQ(0, handled);
    ExpectRoundedTopCorners(window.Get(), 500, 350);

    // A second attach after another change measures again as well.
    SetWindowPos(window.Get(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(strategy.Attach(window.Get()));
    ExpectRoundedTopCorners(window.Get(), 300, 200);
}

TEST(RoundRectStrategy, AFailedRegionMakesAttachAnswerFalse)
{
    HtmlWindowRoundRectStrategy strategy(10, 10);
    // With no window there is nothing to measure or give a region to, so Attach reports false.
    EXPECT_FALSE(strategy.Attach(nullptr));
}

}  // namespace
