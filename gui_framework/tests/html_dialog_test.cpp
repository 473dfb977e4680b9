// Modal dialogs hosting an HTML view: how they end, what they do to the owner and the loop count, their
// window data, and where they are centred.
#include "gui_framework/html_dialog.h"
#include "gui_framework/tests/counting_loop.h"
#include "gui_framework/tests/fake_engine.h"
#include "gui_framework/tests/memory_storage.h"
#include "tests/support/waits.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

using namespace GuiFramework;
using TestSupport::PumpMessages;

namespace {

// The interface the dialog is typed on. Its protected non-virtual destructor stops deletion
// through an ITestView pointer, so ownership stays with shared pointers to the concrete view.
struct ITestView
{
    virtual int Answer() = 0;

protected:
    ~ITestView() = default;
};

// Serves "dialog.htm" from the fixture's storage and counts the OnShow and OnDialogInit calls.
// Either hook can be made to throw, to drive the failure path of DoModal.
class TestView final : public ITestView, public HtmlView
{
public:
    TestView(const ViewParams& params, HWND ownerOverride = nullptr)
        : HtmlView(L"dialog.htm", params), m_ownerOverride(ownerOverride)
    {
    }

    int Answer() override { return 42; }
    // Returns the override when one is set, otherwise the HtmlView answer. The creation-failure
    // test passes a destroyed window through it.
    HWND GetParentHwnd() override { return m_ownerOverride ? m_ownerOverride : HtmlView::GetParentHwnd(); }
    void OnShow() override
    {
        ++shows;
        if (throwOnShow)
            throw std::runtime_error("show failure");
    }
    void OnDialogInit() override
    {
        ++dialogInits;
        if (throwOnDialogInit)
            throw std::out_of_range("invalid vector<T> subscript");
    }

    int shows = 0;
    int dialogInits = 0;
    bool throwOnShow = false;
    bool throwOnDialogInit = false;

private:
    HWND m_ownerOverride;
};

struct TestPresenter
{
    // The presenter the dialog builds from the view. The tests compare its view pointer with the
    // one handed to the dialog.
    explicit TestPresenter(boost::shared_ptr<ITestView> view) : view(view) {}
    boost::shared_ptr<ITestView> view;
};

typedef HtmlDialog<ITestView, TestPresenter> TestDialog;

// A parent that is a view but not an HTML view.
struct PlainView : IView
{
    void OnShow() override {}
    void OnHide() override {}
    // Gives the desktop as its window, so the dialog has nothing of its own to be owned by; the
    // centring test expects no owner here.
    HWND GetHwnd() override { return GetDesktopWindow(); }
};

// Runs a dialog while a thread timer calls the step with the dialog window and a tick count, once the
// view sits in the dialog. A dialog still running after ten seconds is ended with 99.
class DialogDriver
{
public:
    typedef std::function<void(HWND dialog, int tick)> Step;

    // Resets the statics so each run starts fresh. SetTimer with no window makes a thread timer,
    // whose callback is dispatched by the dialog's own modal loop while DoModal blocks. The timer
    // and step are cleared afterwards so a later run cannot call a stale step.
    static INT_PTR Run(TestDialog& dialog, HWND view, Step step)
    {
        s_view = view;
        s_step = std::move(step);
        s_tick = 0;
        s_waited = 0;
        s_dialog = nullptr;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, &DialogDriver::OnTimer);
        INT_PTR result = dialog.DoModal();
        KillTimer(nullptr, timer);
        s_step = nullptr;
        return result;
    }

    static HWND LastDialog() { return s_dialog; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // s_waited counts every tick, so 500 ticks of 20 ms is about ten seconds. Only a dialog
        // already seen can be ended with 99.
        if (++s_waited > 500)
        {
            if (s_dialog)
                EndDialog(s_dialog, 99);
            return;
        }
        // GetParent on a popup returns its owner, so the WS_CHILD check is what tells that the
        // view has been moved into the dialog rather than merely owned. s_tick advances only past
        // this point, so tick 0 is the first tick with the view in place.
        HWND dialog = IsWindow(s_view) ? GetParent(s_view) : nullptr;
        if (!dialog || !(GetWindowLongW(s_view, GWL_STYLE) & WS_CHILD))
            return;
        // Kept so a test can check after DoModal that the dialog window is gone.
        s_dialog = dialog;
        if (s_step)
            s_step(dialog, s_tick++);
    }

    static HWND s_view;
    static HWND s_dialog;
    static Step s_step;
    static int s_tick;
    static int s_waited;
};
// The driver's state is static because the timer callback takes no context, so only one dialog is
// driven at a time.
HWND DialogDriver::s_view = nullptr;
HWND DialogDriver::s_dialog = nullptr;
DialogDriver::Step DialogDriver::s_step;
int DialogDriver::s_tick = 0;
int DialogDriver::s_waited = 0;

RECT WindowRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

// The work area of the monitor nearest the window (the screen minus taskbars) is what the centring
// tests compare positions with.
RECT WorkAreaOf(HWND window)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

class HtmlDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from fresh engine answers. A 320×180 minimum is what the first test
        // expects as the dialog's size.
        FakeEngine::Reset();
        FakeEngine::Get().minWidth = 320;
        FakeEngine::Get().minHeight = 180;
        const char page[] = "<html><body>dialog</body></html>";
        // sizeof - 1 leaves the string's terminating zero out of the stored page.
        storage->Put(L"dialog.htm", std::vector<unsigned char>(page, page + sizeof(page) - 1));
        parent = boost::make_shared<TestView>(Params());
        // The parent gets a live, visible window that dialogs can be owned by and that the tests
        // can disable.
        parent->Show();
        PumpMessages();
    }

    void TearDown() override
    {
        // Releasing the parent destroys its window. After pumping, every window that counted
        // itself into the loop must have counted out.
        parent.reset();
        PumpMessages();
        EXPECT_EQ(loop->count, 0);
    }

    ViewParams Params() const
    {
        ViewParams params;
        params.instance = GetModuleHandleW(nullptr);
        params.loop = loop;
        params.storage = storage;
        return params;
    }

    boost::shared_ptr<TestView> NewView(HWND ownerOverride = nullptr)
    {
        return boost::make_shared<TestView>(Params(), ownerOverride);
    }

    // Shared by every view made through Params, so loop->count follows each view window.
    boost::shared_ptr<GuiFrameworkTest::MemoryStorage> storage = boost::make_shared<GuiFrameworkTest::MemoryStorage>();
    boost::shared_ptr<GuiFrameworkTest::CountingLoop> loop = boost::make_shared<GuiFrameworkTest::CountingLoop>();
    boost::shared_ptr<TestView> parent;
};

TEST_F(HtmlDialogTest, EndsOnWmCloseButNotOnOtherParentNotifications)
{
    boost::shared_ptr<TestView> view = NewView();
    HWND viewWindow = view->GetHwnd();
    // The view's window counted itself in when NewView created it. Ending the dialog destroys it,
    // so the count should drop by one.
    const int countBefore = loop->count;
    TestDialog dialog(parent, view);
    EXPECT_EQ(dialog.GetView(), view);
    boost::shared_ptr<TestPresenter> presenter = dialog.GetPresenter();
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->view, view);

    bool ownerDisabled = false, ownerIsParent = false, childStyle = false, viewVisible = false;
    bool stillRunning = false;
    LRESULT hitTest = 0, createNotify = -1, otherChildNotify = -1;
    RECT dialogRect = {}, viewRect = {};
    // Tick 0 records the dialog's state and sends notifications that must not end it. Tick 2
    // confirms it is still running, then posts WM_CLOSE, the only thing meant to end it here.
    INT_PTR result = DialogDriver::Run(dialog, viewWindow, [&](HWND dialogWindow, int tick) {
        if (tick == 0)
        {
            ownerDisabled = !IsWindowEnabled(parent->GetHwnd());
            ownerIsParent = GetWindow(dialogWindow, GW_OWNER) == parent->GetHwnd();
            // The view's style must equal this exact value, so neither an extra bit nor a missing
            // one passes.
            childStyle = static_cast<DWORD>(GetWindowLongW(viewWindow, GWL_STYLE)) == 0x56000000u;
            viewVisible = IsWindowVisible(viewWindow) != FALSE;
            dialogRect = WindowRect(dialogWindow);
            viewRect = WindowRect(viewWindow);
            // The point is 5 pixels inside the dialog's top-left corner. An HTCAPTION answer means
            // the dialog body drags like a caption.
            hitTest = SendMessageW(dialogWindow, WM_NCHITTEST, 0, MAKELPARAM(dialogRect.left + 5, dialogRect.top + 5));
            createNotify = SendMessageW(dialogWindow, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 0),
                                        reinterpret_cast<LPARAM>(viewWindow));
            // Child identifier 1 in the high word. The same destroy notification with identifier 0
            // ends the dialog in a later test, so this one must not.
            otherChildNotify = SendMessageW(dialogWindow, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 1),
                                            reinterpret_cast<LPARAM>(viewWindow));
            SendMessageW(dialogWindow, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), 0);
        }
        else if (tick == 2)
        {
            stillRunning = IsWindowVisible(dialogWindow) && IsWindow(viewWindow);
            PostMessageW(dialogWindow, WM_CLOSE, 0, 0);
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(ownerIsParent);
    EXPECT_TRUE(childStyle);
    EXPECT_TRUE(viewVisible);
    // The dialog takes the engine's minimum size, and the view fills it exactly.
    EXPECT_EQ(dialogRect.right - dialogRect.left, 320);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 180);
    EXPECT_EQ(viewRect.left, dialogRect.left);
    EXPECT_EQ(viewRect.top, dialogRect.top);
    EXPECT_EQ(viewRect.right, dialogRect.right);
    EXPECT_EQ(viewRect.bottom, dialogRect.bottom);
    EXPECT_EQ(hitTest, HTCAPTION);
    EXPECT_EQ(createNotify, 0);
    EXPECT_EQ(otherChildNotify, 0);
    EXPECT_TRUE(stillRunning);

    // The view's window is gone, it counted itself out, the owner works again and the dialog is gone.
    EXPECT_EQ(view->GetHwnd(), nullptr);
    EXPECT_FALSE(IsWindow(viewWindow));
    EXPECT_FALSE(IsWindow(DialogDriver::LastDialog()));
    EXPECT_EQ(loop->count, countBefore - 1);
    EXPECT_TRUE(IsWindowEnabled(parent->GetHwnd()));
    EXPECT_EQ(view->shows, 1);
    EXPECT_EQ(view->dialogInits, 1);
    EXPECT_EQ(dialog.GetView(), view);
    EXPECT_EQ(dialog.GetPresenter(), presenter);
}

TEST_F(HtmlDialogTest, EndsWhenTheViewClosesItself)
{
    boost::shared_ptr<TestView> view = NewView();
    HWND viewWindow = view->GetHwnd();
    const int countBefore = loop->count;
    TestDialog dialog(parent, view);
    INT_PTR result = DialogDriver::Run(dialog, viewWindow, [&](HWND, int tick) {
        if (tick == 0)
            PostMessageW(viewWindow, WM_CLOSE, 1, 0);  // as a pop-up's own close button does
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(view->GetHwnd(), nullptr);
    EXPECT_EQ(loop->count, countBefore - 1);
    EXPECT_TRUE(IsWindowEnabled(parent->GetHwnd()));

    // Once the view's window is gone there is nothing left to run: no dialog that could never end.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(parent->GetHwnd()));
}

TEST_F(HtmlDialogTest, EndsOnTheDestroyNotificationOfTheView)
{
    boost::shared_ptr<TestView> view = NewView();
    HWND viewWindow = view->GetHwnd();
    const int countBefore = loop->count;
    TestDialog dialog(parent, view);
    INT_PTR result = DialogDriver::Run(dialog, viewWindow, [&](HWND dialogWindow, int tick) {
        if (tick == 0)
            SendMessageW(dialogWindow, WM_PARENTNOTIFY, WM_DESTROY, reinterpret_cast<LPARAM>(viewWindow));
    });
    EXPECT_EQ(result, 0);
    // The dialog took its child window with it.
    EXPECT_FALSE(IsWindow(viewWindow));
    EXPECT_EQ(view->GetHwnd(), nullptr);
    EXPECT_EQ(loop->count, countBefore - 1);
}

BOOL CALLBACK CountDialogWindow(HWND window, LPARAM counter)
{
    // "#32770" is the system dialog class. Counting those windows before and after shows that a
    // failed DoModal left no dialog window behind.
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770")
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int DialogWindowsOfThisThread()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountDialogWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(HtmlDialogTest, AnExceptionWhileTheViewIsSetUpEndsTheDialogWithMinusOne)
{
    // Runs once per hook: a throw from either OnShow or OnDialogInit must give -1, re-enable the
    // owner and destroy the view window.
    for (bool fromShow : {true, false})
    {
        SCOPED_TRACE(fromShow ? "OnShow throws" : "OnDialogInit throws");
        boost::shared_ptr<TestView> view = NewView();
        view->throwOnShow = fromShow;
        view->throwOnDialogInit = !fromShow;
        HWND viewWindow = view->GetHwnd();
        const int countBefore = loop->count;
        const int dialogsBefore = DialogWindowsOfThisThread();
        TestDialog dialog(parent, view);
        EXPECT_EQ(-1, dialog.DoModal());
        EXPECT_TRUE(IsWindowEnabled(parent->GetHwnd()));
        EXPECT_EQ(dialogsBefore, DialogWindowsOfThisThread());
        EXPECT_FALSE(IsWindow(viewWindow));
        EXPECT_EQ(nullptr, view->GetHwnd());
        EXPECT_EQ(countBefore - 1, loop->count);  // as after any dialog: the view's window went with it
        // Lets any posted work run; the owner must still be enabled afterwards.
        PumpMessages();
        EXPECT_TRUE(IsWindowEnabled(parent->GetHwnd()));
    }
}

TEST_F(HtmlDialogTest, WithoutAnHtmlParentTheDialogIsCentredInTheWorkArea)
{
    // No parent at all, and a parent view whose window is the desktop.
    const boost::shared_ptr<IView> parents[] = {boost::shared_ptr<IView>(), boost::make_shared<PlainView>()};
    for (const boost::shared_ptr<IView>& noParent : parents)
    {
        boost::shared_ptr<TestView> view = NewView();
        HWND viewWindow = view->GetHwnd();
        TestDialog dialog(noParent, view);
        // A value no step would write, so a step that never ran fails the owner check.
        HWND owner = reinterpret_cast<HWND>(-1);
        RECT dialogRect = {}, workArea = {};
        bool parentEnabled = false;
        INT_PTR result = DialogDriver::Run(dialog, viewWindow, [&](HWND dialogWindow, int tick) {
            if (tick != 0)
                return;
            owner = GetWindow(dialogWindow, GW_OWNER);
            dialogRect = WindowRect(dialogWindow);
            workArea = WorkAreaOf(dialogWindow);
            // The fixture's parent is not this dialog's owner, so it must stay enabled.
            parentEnabled = IsWindowEnabled(parent->GetHwnd()) != FALSE;
            PostMessageW(dialogWindow, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(owner, nullptr);  // the desktop owns nothing
        EXPECT_TRUE(parentEnabled);
        // The expectation is built from the dialog's measured rectangle, so only its position is
        // checked here.
        const POINT expected = CenterInArea(dialogRect, workArea, workArea);
        EXPECT_EQ(dialogRect.left, expected.x);
        EXPECT_EQ(dialogRect.top, expected.y);
    }
}

// Centred over a visible owner; over the work area when the owner is hidden or minimised.
TEST_F(HtmlDialogTest, CentredOverTheOwnerOnlyWhileItIsShownNormally)
{
    // The owner is placed at (40,60) with a size of 500×400, a rectangle far enough from the
    // work-area centre to tell the two centrings apart.
    SetWindowPos(parent->GetHwnd(), nullptr, 40, 60, 500, 400, SWP_NOZORDER);
    const int ownerStates[] = {SW_SHOWNORMAL, SW_HIDE, SW_MINIMIZE};
    for (int state : ownerStates)
    {
        ShowWindow(parent->GetHwnd(), state);
        boost::shared_ptr<TestView> view = NewView();
        TestDialog dialog(parent, view);
        RECT dialogRect = {}, ownerRect = {}, workArea = {};
        DialogDriver::Run(dialog, view->GetHwnd(), [&](HWND dialogWindow, int tick) {
            if (tick != 0)
                return;
            dialogRect = WindowRect(dialogWindow);
            ownerRect = WindowRect(parent->GetHwnd());
            workArea = WorkAreaOf(dialogWindow);
            PostMessageW(dialogWindow, WM_CLOSE, 0, 0);
        });
        // A hidden or minimised owner falls back to the work area, as if there were no owner.
        const POINT expected = state == SW_SHOWNORMAL ? CenterInArea(dialogRect, ownerRect, workArea)
                                                      : CenterInArea(dialogRect, workArea, workArea);
        EXPECT_EQ(dialogRect.left, expected.x) << "owner state " << state;
        EXPECT_EQ(dialogRect.top, expected.y) << "owner state " << state;
    }
    // Checks that the two expectations differ. By the rule the centring cases below check, a
    // 320-wide dialog goes to x 40+(500-320)/2=130 over this owner, but to (1280-320)/2=480 over a
    // 1280-wide area. Centring on the wrong rectangle therefore cannot pass.
    EXPECT_NE(CenterInArea({0, 0, 320, 180}, {40, 60, 540, 460}, {0, 0, 1280, 1024}).x,
              CenterInArea({0, 0, 320, 180}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}).x);
    // Restores the owner so TearDown finds it shown normally.
    ShowWindow(parent->GetHwnd(), SW_SHOWNORMAL);
}

// A dialog that Windows cannot create is reported, not taken as an ended dialog; the view is untouched.
TEST_F(HtmlDialogTest, ADialogThatCannotBeCreatedReportsMinusOne)
{
    // A window destroyed at once leaves a handle that names no window. Given as the owner, it
    // makes dialog creation fail.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    boost::shared_ptr<TestView> view = NewView(gone);
    const int countBefore = loop->count;
    TestDialog dialog(boost::shared_ptr<IView>(), view);
    EXPECT_EQ(dialog.DoModal(), -1);
    // The view is untouched: it keeps its window, has no parent, lacks WS_CHILD, and the loop
    // count is unchanged.
    ASSERT_NE(view->GetHwnd(), nullptr);
    EXPECT_EQ(GetParent(view->GetHwnd()), nullptr);
    EXPECT_EQ(GetWindowLongW(view->GetHwnd(), GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(loop->count, countBefore);
}

TEST_F(HtmlDialogTest, AViewThatIsNotAnHtmlViewCannotBeHosted)
{
    struct OtherView : ITestView
    {
        int Answer() override { return 0; }
    };
    // OtherView implements the interface but is not an HtmlView, so there is no window to host.
    // The presenter is still made.
    HtmlDialog<ITestView, TestPresenter> dialog(parent, boost::make_shared<OtherView>());
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialog.GetPresenter());
}

// Before WM_INITDIALOG the procedure leaves every message to the dialog manager (FALSE); afterwards it
// finds its object through pointer-sized window data, wherever the object lives.
TEST_F(HtmlDialogTest, DialogProcedureWindowData)
{
    // A bare window of the dialog class with no dialog object attached, so DialogProc can be
    // called directly.
    HWND dialogWindow = CreateWindowExW(0, L"#32770", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialogWindow, nullptr);
    const UINT early[] = {WM_NCHITTEST, WM_SETFONT, WM_NCCREATE, WM_CLOSE, WM_ERASEBKGND, WM_PARENTNOTIFY};
    // wParam is WM_DESTROY, so the WM_PARENTNOTIFY case carries a destroy notification. Even that
    // gives FALSE while no object is attached.
    for (UINT message : early)
        EXPECT_EQ(HtmlDialogImpl::DialogProc(dialogWindow, message, WM_DESTROY, 0), FALSE) << message;

    // On 64-bit Windows the object above 4 GB: a truncated pointer would not find it.
    void* memory = nullptr;
#ifdef _WIN64
    // Tries addresses starting above 4 GB, doubling each time, until one reservation succeeds or
    // the range ends.
    for (uintptr_t address = uintptr_t(0x500000000ull); !memory && address < uintptr_t(0x700000000000ull); address *= 2)
        memory = VirtualAlloc(reinterpret_cast<void*>(address), 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(memory, nullptr);
    ASSERT_GT(reinterpret_cast<uintptr_t>(memory), uintptr_t(0xFFFFFFFFu));
#else
    memory = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(memory, nullptr);
#endif
    // Placement new puts the object at that address, so the window data must keep every bit of the
    // pointer to find it.
    HtmlDialogImpl* impl = new (memory) HtmlDialogImpl(HtmlDialogImpl::DefaultStyle, 0);
    boost::shared_ptr<TestView> view = NewView();
    impl->m_view = view;

    // lParam carries the object, as an init parameter of a dialog does. The stored user data, the
    // recorded dialog handle, the reparented view and the single OnDialogInit show the object is
    // attached.
    EXPECT_EQ(HtmlDialogImpl::DialogProc(dialogWindow, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(impl)), TRUE);
    EXPECT_EQ(GetWindowLongPtrW(dialogWindow, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(impl));
    EXPECT_EQ(impl->m_dialog, dialogWindow);
    EXPECT_EQ(GetParent(view->GetHwnd()), dialogWindow);
    EXPECT_EQ(view->dialogInits, 1);
    // A handled message answers TRUE and leaves its result in DWLP_MSGRESULT, the way dialog
    // procedures return results.
    EXPECT_EQ(HtmlDialogImpl::DialogProc(dialogWindow, WM_NCHITTEST, 0, 0), TRUE);
    EXPECT_EQ(GetWindowLongPtrW(dialogWindow, DWLP_MSGRESULT), HTCAPTION);
    EXPECT_EQ(HtmlDialogImpl::DialogProc(dialogWindow, WM_ERASEBKGND, 0, 0), TRUE);
    // Messages the object does not handle still go to the dialog manager.
    EXPECT_EQ(HtmlDialogImpl::DialogProc(dialogWindow, WM_MOUSEMOVE, 0, 0), FALSE);

    DestroyWindow(dialogWindow);  // takes the hosted view's window along
    EXPECT_EQ(view->GetHwnd(), nullptr);
    // Destroyed by hand because it was built with placement new; the memory is released
    // separately.
    impl->~HtmlDialogImpl();
    VirtualFree(memory, 0, MEM_RELEASE);
}

TEST(CenterInAreaTest, CentresOverTheOwnerAndStaysInsideTheArea)
{
    const RECT area = {0, 0, 1000, 700};
    const struct
    {
        const char* what;
        RECT dialog;
        RECT centre;
        POINT expected;
    } cases[] = {
        {"over the owner", {0, 0, 200, 100}, {100, 100, 500, 400}, {200, 200}},
        {"odd sizes round toward zero", {0, 0, 201, 101}, {0, 0, 501, 301}, {150, 100}},
        {"owner past the right and bottom edges", {0, 0, 200, 100}, {900, 650, 1300, 950}, {800, 600}},
        {"owner past the left and top edges", {0, 0, 200, 100}, {-400, -300, 100, 100}, {0, 0}},
        {"dialog wider and taller than the area", {0, 0, 1200, 900}, {0, 0, 1000, 700}, {0, 0}},
        {"negative centre coordinates", {0, 0, 100, 100}, {-501, -301, 1, 1}, {0, 0}},
    };
    // Worked cases: odd sizes give (501-201)/2=150 and (301-101)/2=100. An owner past the right
    // edge would centre x at 900+(400-200)/2=1000, which is clamped to 1000-200=800. Negative
    // centre coordinates would give x -501+201=-300, which is clamped to 0.
    for (const auto& c : cases)
    {
        POINT position = CenterInArea(c.dialog, c.centre, area);
        EXPECT_EQ(position.x, c.expected.x) << c.what;
        EXPECT_EQ(position.y, c.expected.y) << c.what;
    }
    // An area that does not start at the origin.
    POINT offset = CenterInArea({0, 0, 200, 100}, {100, 100, 300, 200}, {150, 120, 900, 700});
    EXPECT_EQ(offset.x, 150);
    EXPECT_EQ(offset.y, 120);
}

}  // namespace
