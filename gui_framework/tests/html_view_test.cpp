// HTML views on real windows over the scripted engine: construction (caption, size and place), the four
// message stages and their order, the messages around creation and destruction, the loop's count, and the
// view's answers to the engine's callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>

#include <boost/make_shared.hpp>

#include "common/win_handles.h"
#include "gui_framework/ignore_exit_strategy.h"
#include "gui_framework/move_window_strategy.h"
#include "gui_framework/resize_window_strategy.h"
#include "gui_framework/round_rect_strategy.h"
#include "gui_framework/tests/view_test_support.h"

using namespace GuiFramework;
using namespace ViewTest;

namespace {

typedef std::vector<std::pair<std::string, UINT>> Trace;

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FakeEngine keeps global state between tests, so it is reset first. The page text is not
        // where captions come from: with this page's <title>T</title> the caption stays
        // "HtmlViewTitle" unless a test adds a title through AddElement.
        FakeEngine::Reset();
        FakeEngine::Get().minWidth = 400;
        FakeEngine::Get().minHeight = 300;
        data.storage->files[L"page.htm"] = "<html><head><title>T</title></head></html>";
    }
    void TearDown() override
    {
        // Queued messages are drained first, so anything posted during the test has run before
        // element references still held in the engine are checked to be zero.
        PumpMessages();
        EXPECT_EQ(0, FakeEngine::OutstandingReferences());
    }

    // Every view is built from the same fixture data, so all views of one test share its storage
    // and loop.
    boost::shared_ptr<TracingView> MakeView(const std::wstring& page = L"page.htm")
    {
        return boost::make_shared<TracingView>(page, data.Params());
    }

    // The trace entries of one message, in order.
    static std::vector<std::string> WhoSaw(UINT message)
    {
        std::vector<std::string> names;
        for (auto& entry : FakeEngine::Get().trace)
        {
            if (entry.second == message)
                names.push_back(entry.first);
        }
        return names;
    }

    // Holds the storage and loop shared by every view of one test; Params() builds the view
    // parameters from them.
    ViewFixtureData data;
};

TEST_F(HtmlViewTest, CaptionComesFromThePagesFirstTitle)
{
    // Two title elements: only the first sets the window text.
    FakeEngine::AddElement("title", L"Velk PDF Removal Tool");
    FakeEngine::AddElement("title", L"Second");
    auto view = MakeView();
    EXPECT_EQ(L"Velk PDF Removal Tool", WindowText(view->GetHwnd()));
}

TEST_F(HtmlViewTest, CaptionStaysWithoutATitleOrWithAnEmptyOne)
{
    {
        // The inner scope destroys this view before the next one is made.
        auto view = MakeView();
        EXPECT_EQ(L"HtmlViewTitle", WindowText(view->GetHwnd()));
    }
    FakeEngine::AddElement("title", L"");
    auto view = MakeView();
    EXPECT_EQ(L"HtmlViewTitle", WindowText(view->GetHwnd()));
}

TEST_F(HtmlViewTest, CentringFormulaIgnoresTheWorkAreasOrigin)
{
    // Worked: (1000 - 400) / 2 = 300 and (700 - 300) / 2 = 200; the work area's left of 100 is not
    // added, so x stays 300.
    RECT workArea = {100, 0, 1100, 700};
    POINT position = CenteredOnWorkArea(workArea, 400, 300);
    EXPECT_EQ(300, position.x);
    EXPECT_EQ(200, position.y);
    // Odd differences round toward zero, also when the page is larger than the work area.
    RECT small = {0, 0, 501, 301};
    // Here (501 - 600) / 2 = -99 / 2, which integer division makes -49, and (301 - 400) / 2
    // likewise gives -49.
    position = CenteredOnWorkArea(small, 600, 400);
    EXPECT_EQ(-49, position.x);
    EXPECT_EQ(-49, position.y);
}

TEST_F(HtmlViewTest, WindowTakesThePagesMinimumSizeCentredOnTheWorkArea)
{
    // The window's size comes from the engine's minimum size, not from a fixed default.
    FakeEngine::Get().minWidth = 321;
    FakeEngine::Get().minHeight = 123;
    auto view = MakeView();
    RECT workArea;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    // The expectation uses the machine's real work area, so the test holds on any screen.
    POINT expected = CenteredOnWorkArea(workArea, 321, 123);
    RECT bounds;
    GetWindowRect(view->GetHwnd(), &bounds);
    EXPECT_EQ(expected.x, bounds.left);
    EXPECT_EQ(expected.y, bounds.top);
    EXPECT_EQ(321, bounds.right - bounds.left);
    EXPECT_EQ(123, bounds.bottom - bounds.top);
    // The view has no frame: the client area is the whole window.
    RECT client;
    GetClientRect(view->GetHwnd(), &client);
    EXPECT_EQ(321, client.right);
    EXPECT_EQ(123, client.bottom);
    EXPECT_FALSE(IsWindowVisible(view->GetHwnd()));
}

TEST_F(HtmlViewTest, ThePageAndItsResourcesComeFromTheStorage)
{
    // Only the stylesheet exists in storage; the image is asked for but missing.
    data.storage->files[L"/styles/main.css"] = "p { color: red }";
    FakeEngine::Get().linkedResources = {L"/styles/main.css", L"/images/missing.png"};
    auto view = MakeView();
    // Every storage lookup is recorded in order; the page is the first one.
    ASSERT_GE(data.storage->asked.size(), 3u);
    EXPECT_EQ(L"page.htm", data.storage->asked[0]);
    ASSERT_EQ(2u, FakeEngine::Get().dataReady.size());
    EXPECT_EQ(L"/styles/main.css", FakeEngine::Get().dataReady[0].first);
    // 16 is the byte length of the stylesheet text "p { color: red }".
    EXPECT_EQ(16u, FakeEngine::Get().dataReady[0].second);
    EXPECT_EQ(L"/images/missing.png", FakeEngine::Get().dataReady[1].first);
    EXPECT_EQ(0u, FakeEngine::Get().dataReady[1].second);  // missing: no data, and the answer 0
    EXPECT_EQ((std::vector<LRESULT>{1, 0}), FakeEngine::Get().loadAnswers);
}

TEST_F(HtmlViewTest, AMissingPageGivesAWindowAllTheSame)
{
    // A page that is merely missing, unlike a storage that fails, still gives a window and exactly
    // one LoadHtml call.
    auto view = MakeView(L"no-such-page.htm");
    EXPECT_TRUE(IsWindow(view->GetHwnd()));
    EXPECT_EQ(1, FakeEngine::Get().loadHtmlCalls);
}

TEST_F(HtmlViewTest, MessagesPassEngineThenStrategiesByPriorityThenTheView)
{
    auto view = MakeView();
    auto low1 = boost::make_shared<ScriptedStrategy>("low1", 0);
    auto high1 = boost::make_shared<ScriptedStrategy>("high1", 100);
    auto low2 = boost::make_shared<ScriptedStrategy>("low2", 0);
    auto high2 = boost::make_shared<ScriptedStrategy>("high2", 100);
    auto top = boost::make_shared<ScriptedStrategy>("top", 0x80000000u);  // priorities compare unsigned
    // Added in mixed order: strategies of equal priority keep their adding order (high1 before
    // high2, low1 before low2), and higher priorities come first.
    for (auto& strategy : {low1, high1, low2, high2, top})
        view->AddStrategy(strategy);
    FakeEngine::Get().trace.clear();
    SendMessageW(view->GetHwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    // After all strategies have passed the message on, the view's own handler runs last and
    // records the resize.
    EXPECT_EQ((std::vector<std::string>{"engine", "top", "high1", "high2", "low1", "low2", "view"}), WhoSaw(WM_SIZE));
    EXPECT_EQ(std::vector<WPARAM>{SIZE_RESTORED}, view->resizes);
}

TEST_F(HtmlViewTest, TheFirstStrategyThatHandlesAMessageEndsIt)
{
    auto view = MakeView();
    auto first = boost::make_shared<ScriptedStrategy>("first", 100);
    auto second = boost::make_shared<ScriptedStrategy>("second", 0);
    first->handles[WM_SIZE] = 42;
    // The lower priority strategy is added first, so the order seen below comes from priority, not
    // from adding.
    view->AddStrategy(second);
    view->AddStrategy(first);
    FakeEngine::Get().trace.clear();
    // The handling strategy's value becomes SendMessage's result, and neither the later strategy
    // nor the view sees the message.
    EXPECT_EQ(42, SendMessageW(view->GetHwnd(), WM_SIZE, SIZE_RESTORED, 0));
    EXPECT_EQ((std::vector<std::string>{"engine", "first"}), WhoSaw(WM_SIZE));
    EXPECT_TRUE(view->resizes.empty());
}

TEST_F(HtmlViewTest, TheEnginesAnswerCountsOnlyForAChildWindow)
{
    const UINT message = WM_USER + 5;
    // The engine is scripted to handle this message with the answer 77.
    FakeEngine::Get().handledMessages = {message};
    FakeEngine::Get().handledResult = 77;
    auto view = MakeView();
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    view->AddStrategy(strategy);

    // Top-level: the engine's answer is dropped and the message goes on.
    EXPECT_EQ(0, SendMessageW(view->GetHwnd(), message, 0, 0));
    EXPECT_TRUE(strategy->Saw(message));

    // Hosted as a child (as a dialog does): the engine's handled answer ends the message.
    strategy->seen.clear();
    // Changing the style on the existing window is enough: whether the engine's answer is final
    // depends on the style the window has when the message arrives.
    SetWindowLongPtrW(view->GetHwnd(), GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(77, SendMessageW(view->GetHwnd(), message, 0, 0));
    EXPECT_FALSE(strategy->Saw(message));
}

TEST_F(HtmlViewTest, PostedCallMessagesEndAtTheFirstStage)
{
    auto view = MakeView();
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    view->AddStrategy(strategy);
    int runs = 0;
    // The callback runs only once queued messages are pumped, not inside InvokeAsync.
    view->InvokeAsync([&runs] { ++runs; });
    PumpMessages();
    EXPECT_EQ(1, runs);
    // Sent directly with no call pending, each invoker message still answers 0; 12345 is an
    // arbitrary value.
    EXPECT_EQ(0, SendMessageW(view->GetHwnd(), view->GetSyncMessage(), 0, 0));
    EXPECT_EQ(0, SendMessageW(view->GetHwnd(), view->GetAsyncMessage(), 12345, 0));
    // Neither the engine nor a strategy saw either of the invoker's messages.
    EXPECT_TRUE(WhoSaw(view->GetSyncMessage()).empty());
    EXPECT_TRUE(WhoSaw(view->GetAsyncMessage()).empty());
}

TEST_F(HtmlViewTest, WmCreateReachesTheEngineWithItsMarker)
{
    auto view = MakeView();
    auto& messages = FakeEngine::Get().windowProcMessages;
    // Messages before WM_CREATE (WM_NCCREATE, WM_NCCALCSIZE, WM_GETMINMAXINFO) go straight to the
    // default window procedure: the engine's first message is WM_CREATE.
    ASSERT_FALSE(messages.empty());
    // messages was filled while the view was built, so its front is the first message the engine
    // ever saw.
    EXPECT_EQ(static_cast<UINT>(WM_CREATE), messages.front());
    EXPECT_EQ(0x8000u, FakeEngine::Get().createWParam);
    EXPECT_EQ(1, data.loop->count);
}

TEST_F(HtmlViewTest, MessagesAfterWmDestroyAnswerZeroUnseen)
{
    auto view = MakeView();
    HWND window = view->GetHwnd();
    // Once WM_DESTROY is through, nothing reaches the stages any more (WM_NCDESTROY included).
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    view->AddStrategy(strategy);
    FakeEngine::Get().windowProcMessages.clear();
    // Destroying the window directly, without the view, clears GetHwnd and counts the window out
    // of the loop.
    DestroyWindow(window);
    auto& messages = FakeEngine::Get().windowProcMessages;
    EXPECT_EQ(static_cast<UINT>(WM_DESTROY), messages.back());
    EXPECT_EQ(nullptr, view->GetHwnd());
    EXPECT_EQ(0, data.loop->count);
    EXPECT_FALSE(strategy->Saw(WM_NCDESTROY));
    // The view answers 0 itself, without the default window procedure (which answers WM_NCACTIVATE 1).
    EXPECT_EQ(0, view->HandleMessage(WM_NCACTIVATE, 0, 0));
    EXPECT_EQ(0, view->HandleMessage(WM_ERASEBKGND, 0, 0));
}

TEST_F(HtmlViewTest, OwnAnswersOfTheView)
{
    auto view = MakeView();
    HWND window = view->GetHwnd();
    // The view's answers to WM_NCACTIVATE depend on wParam: 1 for FALSE, 0 for TRUE.
    EXPECT_EQ(1, SendMessageW(window, WM_NCACTIVATE, FALSE, 0));
    EXPECT_EQ(0, SendMessageW(window, WM_NCACTIVATE, TRUE, 0));
    EXPECT_EQ(1, SendMessageW(window, WM_ERASEBKGND, 0, 0));
    EXPECT_EQ(0, SendMessageW(window, WM_NCPAINT, 1, 0));
    RECT rect = {0, 0, 400, 300};
    // WM_NCCALCSIZE answers 0 for a client rectangle that fills the window, matching the frameless
    // window checked earlier.
    EXPECT_EQ(0, SendMessageW(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect)));
}

TEST_F(HtmlViewTest, IgnoreExitSwallowsThePlainCloseAndTheProgramsCloseDestroys)
{
    auto view = MakeView();
    view->AddStrategy(boost::make_shared<IgnoreExitStrategy>());
    HWND window = view->GetHwnd();
    // With wParam 0 the close is swallowed: the window lives and stays counted in the loop.
    EXPECT_EQ(0, SendMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(1, data.loop->count);
    // With wParam 1 the same strategy lets the close through, and the window is destroyed and
    // counted out.
    EXPECT_EQ(0, SendMessageW(window, WM_CLOSE, 1, 0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, view->GetHwnd());
    EXPECT_EQ(0, data.loop->count);
}

TEST_F(HtmlViewTest, ResizeBeforeMoveOnTheBordersOfACaption)
{
    FakeEngine::Element* caption = FakeEngine::AddElement("div");
    caption->attributes["caption-area"] = L"";
    FakeEngine::Get().elementAtPoint = caption;
    auto view = MakeView();
    // The move strategy is added before the resize one, yet on the border the resize answer wins
    // below.
    view->AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(false));
    view->AddStrategy(boost::make_shared<HtmlResizeWindowStrategy2>());
    RECT bounds;
    GetWindowRect(view->GetHwnd(), &bounds);
    // One pixel inside the top left corner gives the resize corner, while 50 pixels in, the
    // element under the point carries caption-area and gives HTCAPTION.
    EXPECT_EQ(HTTOPLEFT, SendMessageW(view->GetHwnd(), WM_NCHITTEST, 0, MAKELPARAM(bounds.left + 1, bounds.top + 1)));
    EXPECT_EQ(HTCAPTION, SendMessageW(view->GetHwnd(), WM_NCHITTEST, 0, MAKELPARAM(bounds.left + 50, bounds.top + 50)));
}

TEST_F(HtmlViewTest, TheRoundedRegionFollowsTheViewsSize)
{
    auto view = MakeView();
    view->AddStrategy(boost::make_shared<HtmlWindowRoundRectStrategy>(10, 10));
    SetWindowPos(view->GetHwnd(), nullptr, 0, 0, 520, 360, SWP_NOMOVE | SWP_NOZORDER);
    // GetWindowRgn copies into an existing region, so one is created first; GdiObject deletes it
    // at the end of the test.
    const Common::GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(ERROR, GetWindowRgn(view->GetHwnd(), region.Get()));
    RECT box;
    GetRgnBox(region.Get(), &box);
    EXPECT_EQ(520, box.right);
    EXPECT_EQ(360, box.bottom);
    EXPECT_FALSE(PtInRegion(region.Get(), 519, 0));   // the new top right corner is rounded
    EXPECT_TRUE(PtInRegion(region.Get(), 519, 359));  // the bottom right one square
}

TEST_F(HtmlViewTest, StrategiesAreAttachedWhenAddedAndAgainWhenShown)
{
    auto view = MakeView();
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    view->AddStrategy(strategy);
    // Attached once when added, and once more when the view is shown.
    EXPECT_EQ(1, strategy->attachCalls);
    view->Show();
    // Show makes the window visible and calls UpdateWindow exactly once.
    EXPECT_EQ(2, strategy->attachCalls);
    EXPECT_TRUE(IsWindowVisible(view->GetHwnd()));
    EXPECT_EQ(1, FakeEngine::Get().updateWindowCalls);
}

TEST_F(HtmlViewTest, DestroyingTheViewDestroysItsWindowAndCountsItOut)
{
    HWND window;
    {
        // Leaving this scope releases the only reference to the view.
        auto view = MakeView();
        window = view->GetHwnd();
        EXPECT_EQ(1, data.loop->count);
        EXPECT_EQ(1, ViewWindowsOfThisThread());
    }
    // Releasing the last reference destroys the window, counts it out of the loop, and leaves no
    // view window on this thread.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(0, data.loop->count);
    EXPECT_EQ(0, ViewWindowsOfThisThread());
}

// The window keeps the whole view pointer, also where it does not fit in 32 bits.
TEST_F(HtmlViewTest, AViewAbove4GBIsFoundByItsWindow)
{
    // On a 32-bit build no address lies above 4 GB, so there is nothing to test.
    if (sizeof(void*) == 4)
        GTEST_SKIP() << "32-bit build: every pointer fits";
    void* memory = nullptr;
    // Tries to reserve and commit room for one view starting near the top of the user address
    // space, stepping down 64 GB at a time and stopping at the first success or once the address
    // would fall to 4 GB.
    for (uint64_t address = uint64_t(0x7FF0) << 32; address > (uint64_t(1) << 32) && !memory;
         address -= uint64_t(0x10) << 32)
    {
        memory = VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), sizeof(TracingView),
                              MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    }
    ASSERT_NE(nullptr, memory);
    ASSERT_GT(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(memory)), uint64_t(0xFFFFFFFF));
    // Placement new builds the view inside that memory, so its address, and the pointer stored
    // with the window, lies above 4 GB.
    TracingView* view = new (memory) TracingView(L"page.htm", data.Params());
    HWND window = view->GetHwnd();
    // The window keeps the HtmlView base pointer, not the derived TracingView one, so the
    // comparison casts to the base first.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(static_cast<HtmlView*>(view)), GetWindowLongPtrW(window, GWLP_USERDATA));
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    strategy->handles[WM_USER + 1] = 1234;
    view->AddStrategy(strategy);
    EXPECT_EQ(1234, SendMessageW(window, WM_USER + 1, 0, 0));
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(1u, view->resizes.size());
    // The view was placed by hand, so it is destroyed by hand before its memory is freed.
    view->~TracingView();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(0, data.loop->count);
    VirtualFree(memory, 0, MEM_RELEASE);
}

TEST_F(HtmlViewTest, AConstructionThatFailsAfterTheWindowExistsLeavesNoWindow)
{
    // A failing storage, unlike a missing page, makes the constructor throw after the window
    // exists.
    data.storage->failing = true;  // the page cannot be read
    const int before = ViewWindowsOfThisThread();
    // The throw leaves the number of view windows as before and the loop count at 0.
    EXPECT_THROW(MakeView(), std::runtime_error);
    EXPECT_EQ(before, ViewWindowsOfThisThread());
    EXPECT_EQ(0, data.loop->count);
    PumpMessages();  // nothing is left that could reach the dead view
}

TEST_F(HtmlViewTest, LoopCountFollowsCreateAndDestroyWhoeverHandlesThem)
{
    auto view = MakeView();
    EXPECT_EQ(1, data.loop->count);
    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    // The strategy answers WM_DESTROY itself, so the view's own handler is not reached; the count
    // and GetHwnd must still be updated.
    strategy->handles[WM_DESTROY] = 0;  // a strategy marks WM_DESTROY handled
    view->AddStrategy(strategy);
    HWND window = view->GetHwnd();
    DestroyWindow(window);
    EXPECT_TRUE(strategy->Saw(WM_DESTROY));
    EXPECT_EQ(0, data.loop->count);
    EXPECT_EQ(nullptr, view->GetHwnd());
}

TEST_F(HtmlViewTest, LoopCountFollowsDestroyHandledByTheEngineOfAChildView)
{
    FakeEngine::Get().handledMessages = {WM_DESTROY};
    auto view = MakeView();
    // As a child window the engine's handled answer is final, so nothing after the engine sees
    // WM_DESTROY.
    SetWindowLongPtrW(view->GetHwnd(), GWL_STYLE, WS_CHILD);
    DestroyWindow(view->GetHwnd());
    EXPECT_EQ(0, data.loop->count);
    EXPECT_EQ(nullptr, view->GetHwnd());
}

TEST_F(HtmlViewTest, NoExceptionLeavesTheWindowProcedure)
{
    // The engine throws on these two messages.
    FakeEngine::Get().throwingMessages = {WM_CREATE, WM_USER + 2};
    auto view = MakeView();  // the engine fails on WM_CREATE: the view is still counted in
    EXPECT_EQ(1, data.loop->count);
    // A throw inside the window procedure becomes the answer 0.
    EXPECT_EQ(0, SendMessageW(view->GetHwnd(), WM_USER + 2, 0, 0));

    auto strategy = boost::make_shared<ScriptedStrategy>("strategy", 0);
    // The strategy throws on WM_SIZE and on WM_DESTROY.
    strategy->throwsOn = {WM_SIZE, WM_DESTROY};
    view->AddStrategy(strategy);
    EXPECT_EQ(0, SendMessageW(view->GetHwnd(), WM_SIZE, SIZE_RESTORED, 0));
    EXPECT_TRUE(IsWindow(view->GetHwnd()));
    // The count still drops to 0 when a strategy throws on WM_DESTROY.
    DestroyWindow(view->GetHwnd());  // a failing strategy on WM_DESTROY: still counted out
    EXPECT_EQ(0, data.loop->count);
}

TEST_F(HtmlViewTest, ElementEventsReachTheViewAndAFailingHandlerAnswersFalse)
{
    auto view = MakeView();
    FakeEngine::Element* button = FakeEngine::AddElement("button");
    EngineBehaviorEventParams click = {};
    click.cmd = ENGINE_BUTTON_CLICK;
    // FireEvent calls the hook the view registered for its window, and the view answers TRUE for a
    // handled event.
    EXPECT_EQ(TRUE, FakeEngine::FireEvent(view->GetHwnd(), button, ENGINE_HANDLE_BEHAVIOR_EVENT, &click));
    view->throwOnBehavior = true;
    // A handler that throws gives FALSE to the engine instead of letting the exception out.
    EXPECT_EQ(FALSE, FakeEngine::FireEvent(view->GetHwnd(), button, ENGINE_HANDLE_BEHAVIOR_EVENT, &click));
    view->throwOnBehavior = false;
    click.cmd = ENGINE_SELECT_SELECTION_CHANGED;
    EXPECT_EQ(TRUE, FakeEngine::FireEvent(view->GetHwnd(), button, ENGINE_HANDLE_BEHAVIOR_EVENT, &click));
    // One recorded command per fired event, the failing one included: the first two are the
    // click's cmd, the last is the selection change's.
    EXPECT_EQ((std::vector<UINT>{0, 0, 5}), view->behaviorCommands);
    // The view registers for every event group the engine offers.
    EXPECT_EQ(ENGINE_HANDLE_ALL, FakeEngine::Get().hooks[view->GetHwnd()].eventGroups);
}

TEST_F(HtmlViewTest, MouseEventsAreOfferedToTheStrategiesUntilOneTakesIt)
{
    auto view = MakeView();
    auto low = boost::make_shared<ScriptedStrategy>("low", 0);
    auto high = boost::make_shared<ScriptedStrategy>("high", 100);
    view->AddStrategy(low);
    view->AddStrategy(high);
    EngineMouseParams mouse = {};
    FakeEngine::Get().trace.clear();
    // When no strategy takes the event, each strategy is asked, highest priority first, and the
    // answer is FALSE.
    EXPECT_EQ(FALSE, FakeEngine::FireEvent(view->GetHwnd(), nullptr, ENGINE_HANDLE_MOUSE, &mouse));
    EXPECT_EQ((std::vector<std::string>{"high", "low"}), WhoSaw(kMouseEventTrace));
    high->mouseAnswer = true;
    // Once the higher strategy takes the event, the lower one is no longer asked: low's count
    // stays at 1 while high's reaches 2.
    EXPECT_EQ(TRUE, FakeEngine::FireEvent(view->GetHwnd(), nullptr, ENGINE_HANDLE_MOUSE, &mouse));
    EXPECT_EQ(2, high->mouseCalls);
    EXPECT_EQ(1, low->mouseCalls);
}

TEST_F(HtmlViewTest, NotificationsOfTheView)
{
    auto view = MakeView();
    int complete = 0, loaded = 0;
    view->ConnectDocumentComplete([&complete] { ++complete; });
    view->ConnectDocumentLoaded([&loaded] { ++loaded; });
    NMHDR report = {};
    report.code = ENGINE_DOCUMENT_COMPLETE;
    // Each notification below answers 0; the connected callbacks each run once for their own code.
    EXPECT_EQ(0, FakeEngine::Notify(view->GetHwnd(), &report));
    report.code = ENGINE_DOCUMENT_LOADED;
    EXPECT_EQ(0, FakeEngine::Notify(view->GetHwnd(), &report));
    report.code = ENGINE_BEHAVIOR_CHANGED;  // 0xB08: answered 0, nothing called
    EXPECT_EQ(0, FakeEngine::Notify(view->GetHwnd(), &report));
    EXPECT_EQ(1, complete);
    EXPECT_EQ(1, loaded);

    // A storage failure while answering a resource request stays inside: the answer is 0.
    data.storage->failing = true;
    EngineLoadDataRecord request = {};
    request.header.code = ENGINE_LOAD_DATA;
    request.uri = L"/styles/main.css";
    FakeEngine::Get().dataReady.clear();
    // The load-data request is answered 0 and no data reaches the engine.
    EXPECT_EQ(0, FakeEngine::Notify(view->GetHwnd(), &request.header));
    EXPECT_TRUE(FakeEngine::Get().dataReady.empty());
}

TEST_F(HtmlViewTest, TranslatePluralWithoutALocalizerFormatsTheKey)
{
    auto view = MakeView();
    // Without a localizer the key is the text, with the count put in place of "%1%".
    EXPECT_EQ(L"3 files", view->TranslatePlural(L"%1% files", 3));
    // Every "%1%" gets the count, a negative one included.
    EXPECT_EQ(L"-2 files, -2 left", view->TranslatePlural(L"%1% files, %1% left", -2));
    EXPECT_EQ(L"files", view->TranslatePlural(L"files", 3));
    // A key without "%1%" is returned as it is, a lone percent sign included.
    EXPECT_EQ(L"100% sure", view->TranslatePlural(L"100% sure", 3));
    // A number other than 1 between percent signs must not make formatting throw.
    EXPECT_NO_THROW(view->TranslatePlural(L"%1% of 50% %2%", 3));
    EXPECT_EQ(L"key", view->Translate(L"key"));
}

TEST_F(HtmlViewTest, TranslatePluralKeepsPercentSignsThatBeginNoDirective)
{
    auto view = MakeView();
    const struct
    {
        const wchar_t* key;
        const wchar_t* text;
    } cases[] = {
        {L"100% of %1% files", L"100% of 3 files"},
        {L"%1%%% done", L"3% done"},
        {L"50%% and %1%", L"50% and 3"},
        {L"%1% of 50% %2%", L"3 of 50% %2%"},
        {L"%d, %s and %1%", L"%d, %s and 3"},
        {L"%1% at 5%", L"3 at 5%"},
        {L"100%% without the count", L"100%% without the count"},  // no "%1%": the text as it is
    };
    // Worked from the table: "%%" turns into "%" only in keys that contain "%1%" ("50%% and %1%"
    // gives "50% and 3"), while "100%% without the count" keeps both signs; "%2%", "%d" and "%s"
    // are left as written.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, view->TranslatePlural(c.key, 3)) << c.key;
}

// A view whose window proc sees WM_SIZE counts it in a counter that outlives the view.
class ResizeCountingView final : public HtmlView
{
public:
    // The counter lives outside the view, so it can still be read after the view has been
    // released.
    ResizeCountingView(const ViewParams& params, std::atomic<int>* resizes)
        : HtmlView(L"page.htm", params), m_resizes(resizes)
    {
    }
    // Counts each WM_SIZE that reaches the view.
    void OnResize(WPARAM) override { ++*m_resizes; }

private:
    std::atomic<int>* m_resizes;
};

TEST_F(HtmlViewTest, AViewReleasedOnAnotherThreadLeavesItsWindowWhichGoesOnItsOwnThread)
{
    std::atomic<int> resizes{0};
    boost::shared_ptr<ResizeCountingView> view;
    HWND window = nullptr;
    // Both events are manual reset, so each stays signalled once set and a later wait returns at
    // once.
    const Common::UniqueHandle createdEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const Common::UniqueHandle releasedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE created = createdEvent.Get();
    const HANDLE released = releasedEvent.Get();
    bool cut = false;
    int resizesAfterRelease = -1;
    bool goneOnItsThread = false;
    // The view and its window are made on this thread, which then owns the window.
    std::thread owner([&] {
        view = boost::make_shared<ResizeCountingView>(data.Params(), &resizes);
        window = view->GetHwnd();
        SetEvent(created);
        WaitForSingleObject(released, INFINITE);  // the window's thread reads no message meanwhile
        if (!cut)
            return;  // a window still pointing at the freed view: nothing more can safely reach it
        // From here the counter only counts messages that arrive after the release.
        resizes = 0;
        // A message sent from the window's own thread reaches the window procedure at once, before
        // anything in the queue.
        SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30));  // handled before the queue
        resizesAfterRelease = resizes;
        PumpMessages();
        goneOnItsThread = !IsWindow(window);
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(created, 30000));
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(1, data.loop->count);

    // The view is released on a thread that does not own its window.
    view.reset();  // the last reference goes on this thread
    // Releasing the view clears the pointer stored with its window, so later messages cannot reach
    // the freed view.
    cut = GetWindowLongPtrW(window, GWLP_USERDATA) == 0;
    EXPECT_TRUE(cut);
    EXPECT_EQ(0, data.loop->count);
    // DestroyWindow works only on the thread that owns the window, so the window outlives its view
    // until that thread runs its queue.
    EXPECT_TRUE(IsWindow(window));  // only its own thread can destroy it
    SetEvent(released);
    owner.join();

    // The WM_SIZE sent after the release found no view, and pumping the owner's queue then
    // destroyed the window.
    EXPECT_EQ(0, resizesAfterRelease);  // no message reached the view that had gone
    EXPECT_TRUE(goneOnItsThread);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(0, data.loop->count);
}

TEST_F(HtmlViewTest, MediaVariableReachesTheEngine)
{
    auto view = MakeView();
    // SetMediaVariable passes the name and value straight on to the engine.
    view->SetMediaVariable(L"locale", L"fr");
    EXPECT_EQ(L"fr", FakeEngine::Get().mediaVars[L"locale"]);
}

TEST_F(HtmlViewTest, WindowClassAndStyle)
{
    auto view = MakeView();
    wchar_t name[64] = {};
    GetClassNameW(view->GetHwnd(), name, 64);
    EXPECT_EQ(std::wstring(L"GuiFramework::HtmlView"), name);
    // Only the high word of the style is compared.
    EXPECT_EQ(0x860F0000u, static_cast<DWORD>(GetWindowLongPtrW(view->GetHwnd(), GWL_STYLE)) & 0xFFFF0000u);
    // Without a parent in the parameters, the view's parent is the desktop window, and the engine
    // hosts the view in its own window.
    EXPECT_EQ(GetDesktopWindow(), view->GetParentHwnd());
    EXPECT_EQ(view->GetHwnd(), view->host_window());
}

}  // namespace
