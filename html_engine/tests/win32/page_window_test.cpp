// The engine's window half on real windows (Wine + Xvfb): clicks, disabled buttons, the drop-down list,
// hover, scrolling, hit tests left to the host, re-entrant handlers and windows on two threads.
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace html_engine_gui_test;

namespace {

const wchar_t kMainPage[] = L"removal-tool-dialog.htm";
const wchar_t kExitPage[] = L"popup-exit.htm";
const wchar_t kErrorPage[] = L"popup-common-error.htm";

// Returns its argument unchanged, so expected colours are written as 0xRRGGBB literals and
// compared as they are with the values Pixel returns.
uint32_t Rgb(uint32_t rrggbb)
{
    return rrggbb;
}

// Reads the element's value as an int; EngineValueInit before and EngineValueClear after bracket
// each use of the EngineValue, and data starts at -1 before the read.
int SelectValue(HostedPage& page, const char* selector)
{
    EngineValue value{};
    EngineValueInit(&value);
    EngineGetValue(page.Find(selector), &value);
    INT data = -1;
    EngineValueIntData(&value, &data);
    EngineValueClear(&value);
    return data;
}

// FindWindowW looks among top-level windows by class, so a null result means no drop-down list is
// open anywhere on this thread's desktop.
HWND OpenList()
{
    return FindWindowW(L"HtmlEngine::DropDownList", nullptr);
}

// Adds count lines to the results list, then updates and pumps so that layout and painting are
// done before a test measures rectangles or pixels.
void AppendLines(HostedPage& page, int count)
{
    AppendResultLines(page.Find(".remove-list"), count);
    EngineUpdateWindow(page.Hwnd());
    HostedPage::Pump();
}

// Each case builds a fresh page, so clicks from one case never leak into the next. The close
// button has no id attribute, which is why its expected id is the empty string.
TEST(PageWindowButtons, ClickGivesExactlyOneCommandZeroForTheButton)
{
    struct Case
    {
        const wchar_t* page;
        const char* selector;
        const char* id;
    };
    const Case cases[] = {
        {kMainPage, "#find-reference", "find-reference"},
        {kMainPage, "#remove-all", "remove-all"},
        {kMainPage, ".close-btn", ""},
        {kExitPage, "#yes", "yes"},
        {kExitPage, "#no", "no"},
        {kErrorPage, "#close", "close"},
    };
    for (const Case& c : cases)
    {
        HostedPage page(c.page);
        HELEMENT button = page.Find(c.selector);
        ASSERT_NE(nullptr, button) << c.selector;
        page.Click(page.Centre(c.selector));
        const auto clicks = page.Behaviour(ENGINE_BUTTON_CLICK);
        ASSERT_EQ(1u, clicks.size()) << c.selector;
        EXPECT_EQ(button, clicks[0].element) << c.selector;
        EXPECT_EQ(c.id, clicks[0].id);
    }
}

TEST(PageWindowButtons, DisabledButtonAndReleaseElsewhereGiveNoClick)
{
    HostedPage page(kMainPage);
    HELEMENT removeAll = page.Find("#remove-all");
    // Arguments are the states to set, then the states to clear; setting DISABLED here must make
    // the following click produce no behaviour event at all.
    ASSERT_EQ(ENGINE_OK, EngineSetElementState(removeAll, ENGINE_STATE_DISABLED, 0, TRUE));
    page.Click(page.Centre("#remove-all"));
    EXPECT_TRUE(page.Behaviour(ENGINE_BUTTON_CLICK).empty());

    // Enabled again (set first, then clear), it clicks.
    EngineSetElementState(removeAll, ENGINE_STATE_DISABLED, ENGINE_STATE_DISABLED, TRUE);
    page.Click(page.Centre("#remove-all"));
    EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());

    // The focused button clicks on Enter and Space, not while disabled.
    page.events.clear();
    // The earlier click left #remove-all focused, so both keys go to it and each yields one click,
    // giving two in total.
    page.Key(VK_RETURN);
    page.Key(VK_SPACE);
    EXPECT_EQ(2u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
    // Disabled again, Enter adds nothing and the count stays at two; the state is cleared right
    // after so the press and release below test only the moved pointer.
    EngineSetElementState(removeAll, ENGINE_STATE_DISABLED, 0, TRUE);
    page.Key(VK_RETURN);
    EXPECT_EQ(2u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
    EngineSetElementState(removeAll, ENGINE_STATE_DISABLED, ENGINE_STATE_DISABLED, TRUE);

    // Pressed on one button, released on the other: no click.
    page.events.clear();
    // The press and the release land on different buttons, so neither button receives a complete
    // click.
    page.Press(page.Centre("#find-reference"));
    page.Release(page.Centre("#remove-all"));
    EXPECT_TRUE(page.Behaviour(ENGINE_BUTTON_CLICK).empty());
}

TEST(PageWindowButtons, MouseEventsReachTheHandlerWithTheDeepestElement)
{
    HostedPage page(kMainPage);
    HELEMENT logo = page.Find(".logo");
    // The logo is not a button: the handler must see both mouse events with the logo itself as the
    // element, and no click behaviour may follow.
    page.Press(page.Centre(".logo"));
    page.Release(page.Centre(".logo"));
    bool down = false, up = false;
    for (const ReceivedEvent& e : page.events)
    {
        if (e.group == ENGINE_HANDLE_MOUSE && e.element == logo)
        {
            down = down || e.command == ENGINE_MOUSE_DOWN;
            up = up || e.command == ENGINE_MOUSE_UP;
        }
    }
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);
    EXPECT_TRUE(page.Behaviour(ENGINE_BUTTON_CLICK).empty());
}

TEST(PageWindowDropDown, ShowsTheFirstOptionAndChangesByListAndKeys)
{
    HostedPage page(kMainPage);
    HELEMENT product = page.Find("#product");
    // A fresh page shows its first option, index 0.
    EXPECT_EQ(0, SelectValue(page, "#product"));

    // Click opens the list; Down and Enter choose the second option.
    page.Click(page.Centre("#product"));
    HWND list = OpenList();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(IsWindowVisible(list));
    page.Key(VK_DOWN);
    page.Key(VK_RETURN);
    // Enter chooses the highlighted row and closes the list, so its window no longer exists.
    EXPECT_EQ(nullptr, OpenList());
    auto changes = page.Behaviour(ENGINE_SELECT_SELECTION_CHANGED);
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(product, changes[0].element);
    EXPECT_EQ(1, changes[0].value);
    EXPECT_EQ(1, SelectValue(page, "#product"));

    // A click on the third row of the open list.
    page.Click(page.Centre("#product"));
    list = OpenList();
    ASSERT_NE(nullptr, list);
    RECT rows;
    GetClientRect(list, &rows);
    // Client height minus two border pixels, split over three rows. For example a client height of
    // 62 gives rows of 20, and the third row's middle is 1 + 40 + 10 = 51.
    const int rowHeight = (rows.bottom - 2) / 3;
    const LPARAM third = MAKELPARAM(10, 1 + rowHeight * 2 + rowHeight / 2);
    // The messages are posted straight to the list window and only run during the pump, just as
    // real input would.
    PostMessageW(list, WM_MOUSEMOVE, 0, third);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, third);
    PostMessageW(list, WM_LBUTTONUP, 0, third);
    HostedPage::Pump();
    changes = page.Behaviour(ENGINE_SELECT_SELECTION_CHANGED);
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(2, changes[1].value);
    EXPECT_EQ(2, SelectValue(page, "#product"));

    // Keys on the closed, focused list; Escape on an open list changes nothing.
    page.Key(VK_UP);
    EXPECT_EQ(1, SelectValue(page, "#product"));
    // The list opens again; Down only moves the highlight inside it, and Escape closes it. The
    // count staying at three shows that neither key changed the selection.
    page.Click(page.Centre("#product"));
    page.Key(VK_DOWN);
    page.Key(VK_ESCAPE);
    EXPECT_EQ(nullptr, OpenList());
    EXPECT_EQ(1, SelectValue(page, "#product"));
    EXPECT_EQ(3u, page.Behaviour(ENGINE_SELECT_SELECTION_CHANGED).size());
}

TEST(PageWindowDropDown, DisabledListDoesNotOpen)
{
    HostedPage page(kMainPage);
    EngineSetElementState(page.Find("#product"), ENGINE_STATE_DISABLED, 0, TRUE);
    page.Click(page.Centre("#product"));
    EXPECT_EQ(nullptr, OpenList());
    EXPECT_TRUE(page.Behaviour(ENGINE_SELECT_SELECTION_CHANGED).empty());
}

TEST(PageWindowLook, HoverAndPressChangeTheButtonColours)
{
    HostedPage page(kMainPage);
    const RECT r = page.Rect("#find-reference");
    // A point three pixels inside the top-left corner shows the face colour; the pixel at r.left
    // shows the border colour.
    const int x = r.left + 3, y = r.top + 3;  // inside the border, away from the text
    auto pixels = page.Capture();
    EXPECT_EQ(Rgb(0xFFFFFF), page.Pixel(pixels, x, y));
    EXPECT_EQ(Rgb(0xABABAB), page.Pixel(pixels, r.left, r.top + 3));

    page.MoveTo(page.Centre("#find-reference"));
    pixels = page.Capture();
    EXPECT_EQ(Rgb(0xD6E2F3), page.Pixel(pixels, x, y));
    EXPECT_EQ(Rgb(0xA3BDE3), page.Pixel(pixels, r.left, r.top + 3));

    page.Press(page.Centre("#find-reference"));
    pixels = page.Capture();
    EXPECT_EQ(Rgb(0xB9D0F1), page.Pixel(pixels, x, y));
    page.Release(page.Centre("#find-reference"));

    // Moving the pointer 40 pixels up and left of the button ends the hover, so the face returns
    // to white.
    page.MoveTo(POINT{r.left - 40, r.top - 40});
    pixels = page.Capture();
    EXPECT_EQ(Rgb(0xFFFFFF), page.Pixel(pixels, x, y));
}

TEST(PageWindowScroll, WheelAndThumbDragScrollTheResultsList)
{
    HostedPage page(kMainPage);
    // With 200 lines the list overflows and shows a scroll bar.
    AppendLines(page, 200);
    const RECT first = page.Rect(".remove-list p");
    // One notch down moves the content up, so the first line's top decreases; step is the number
    // of pixels one notch scrolls.
    page.Wheel(page.Centre(".remove-list"), -1);
    const RECT moved = page.Rect(".remove-list p");
    EXPECT_LT(moved.top, first.top);
    const int step = first.top - moved.top;

    // Drag the thumb down by 50 pixels: the list scrolls further, in proportion.
    const RECT list = page.Rect(".remove-list");
    auto pixels = page.Capture();
    int thumbY = -1;
    // Walks down the column five pixels from the list's right edge until a pixel is neither white
    // nor 0xECECEC, and takes a point five pixels below it as a spot on the thumb.
    for (int y = list.top; y < list.bottom && thumbY < 0; ++y)
    {
        if (page.Pixel(pixels, list.right - 5, y) != Rgb(0xFFFFFF) &&
            page.Pixel(pixels, list.right - 5, y) != Rgb(0xECECEC))
            thumbY = y + 5;
    }
    ASSERT_GT(thumbY, 0);
    page.Press(POINT{list.right - 4, thumbY});
    PostMessageW(page.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(list.right - 4, thumbY + 50));
    HostedPage::Pump();
    page.Release(POINT{list.right - 4, thumbY + 50});
    const RECT dragged = page.Rect(".remove-list p");
    // The drag must scroll further than a second wheel notch from the moved position would have.
    EXPECT_LT(dragged.top, moved.top - step);
    // Wheel up past the start stops at the start.
    page.Wheel(page.Centre(".remove-list"), 100);
    EXPECT_EQ(first.top, page.Rect(".remove-list p").top);
}

TEST(PageWindowHitTest, NeverHandledMessagesAndCaptionDragInAChildWindow)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A visible 900x600 pop-up serves as parent, so the page runs as a child window and hit tests
    // go through the host.
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(nullptr, parent);
    {
        HostedPage page(kMainPage, parent);
        // The engine must leave each of these to the host: handled starts as TRUE, and the engine
        // has to clear it for every message.
        const UINT never[] = {WM_CREATE,     WM_CLOSE,      WM_SIZE,          WM_NCHITTEST,
                              WM_NCCALCSIZE, WM_NCACTIVATE, WM_GETMINMAXINFO, WM_NCRBUTTONUP};
        for (UINT message : never)
        {
            BOOL handled = TRUE;
            LPARAM lParam = 0;
            // Messages whose lParam is a pointer get a real structure, so that the call never
            // reads through a null pointer.
            CREATESTRUCTW create{};
            MINMAXINFO minmax{};
            NCCALCSIZE_PARAMS calc{};
            if (message == WM_CREATE)
                lParam = reinterpret_cast<LPARAM>(&create);
            if (message == WM_GETMINMAXINFO)
                lParam = reinterpret_cast<LPARAM>(&minmax);
            if (message == WM_NCCALCSIZE)
                lParam = reinterpret_cast<LPARAM>(&calc);
            if (message == WM_SIZE)
                lParam = MAKELPARAM(882, 581);
            EngineWindowProc(page.Hwnd(), message, 0, lParam, &handled);
            EXPECT_FALSE(handled) << "message 0x" << std::hex << message;
        }
        // The host's own hit test sees the caption: logo and title drag, the system buttons do not.
        POINT logo = page.Centre(".logo"), close = page.Centre(".close-btn"), title = page.Centre(".top-text p");
        // WM_NCHITTEST takes screen coordinates, so the centres are converted from client
        // coordinates first.
        for (POINT* p : {&logo, &close, &title})
            ClientToScreen(page.Hwnd(), p);
        // SendMessageW goes through the host's window procedure, and that procedure is what
        // decides HTCAPTION or HTCLIENT.
        EXPECT_EQ(HTCAPTION, SendMessageW(page.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(logo.x, logo.y)));
        EXPECT_EQ(HTCAPTION, SendMessageW(page.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(title.x, title.y)));
        EXPECT_EQ(HTCLIENT, SendMessageW(page.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)));
        // Painting is the engine's; the destruction messages are never handled (the engine lets go of
        // the window's state there).
        BOOL handled = FALSE;
        EngineWindowProc(page.Hwnd(), WM_PAINT, 0, 0, &handled);
        EXPECT_TRUE(handled);
        // The destruction messages are called directly while the window still exists; the engine
        // must not mark them as handled.
        for (UINT message : {UINT(WM_DESTROY), UINT(WM_NCDESTROY)})
        {
            handled = TRUE;
            EngineWindowProc(page.Hwnd(), message, 0, 0, &handled);
            EXPECT_FALSE(handled) << "message 0x" << std::hex << message;
        }
    }
    // The parent is destroyed only after the page's scope has ended and its child window is gone.
    DestroyWindow(parent);
}

TEST(PageWindowReentrancy, ClickHandlerDetachesTheButtonAndRunsANestedLoop)
{
    HostedPage page(kMainPage);
    HELEMENT find = page.Find("#find-reference");
    const POINT at = page.Centre("#find-reference");
    int nested = 0;
    // nested is incremented only when the event is a click on #find-reference, so only the first
    // such click detaches the button and runs the inner loop. A second one simply returns FALSE.
    page.onEvent = [&](HELEMENT element, UINT group, void* parameters) -> BOOL {
        if (group != ENGINE_HANDLE_BEHAVIOR_EVENT || *static_cast<UINT*>(parameters) != ENGINE_BUTTON_CLICK ||
            element != find || nested++ > 0)
            return FALSE;
        EXPECT_EQ(ENGINE_OK, EngineDetachElement(element));
        // A nested modal loop: input, painting and a second click on the same spot while we are inside.
        PostMessageW(page.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        PostMessageW(page.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(page.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        InvalidateRect(page.Hwnd(), nullptr, FALSE);
        // The pump runs inside the handler, so the posted input and the repaint are handled while
        // the outer click is still being dispatched.
        HostedPage::Pump();
        return FALSE;
    };
    page.Click(at);
    // A count of one shows that the inner click did not reach the detached button.
    EXPECT_EQ(1, nested);
    // One click for the detached button; the nested click landed on what took its place.
    size_t findClicks = 0;
    for (const ReceivedEvent& e : page.Behaviour(ENGINE_BUTTON_CLICK))
        findClicks += e.element == find ? 1 : 0;
    EXPECT_EQ(1u, findClicks);
    // The page goes on working: the remaining button clicks.
    page.onEvent = nullptr;
    page.events.clear();
    page.Click(page.Centre("#remove-all"));
    EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
}

TEST(PageWindowReentrancy, HandlerThatDestroysTheWindowGetsNoMoreCallbacks)
{
    HostedPage page(kExitPage);
    page.onEvent = [&](HELEMENT, UINT group, void* parameters) -> BOOL {
        if (group == ENGINE_HANDLE_BEHAVIOR_EVENT && *static_cast<UINT*>(parameters) == ENGINE_BUTTON_CLICK)
            DestroyWindow(page.Hwnd());
        return FALSE;
    };
    page.Click(page.Centre("#yes"));
    ASSERT_TRUE(page.Destroyed());
    const size_t seen = page.events.size();
    // The click is the last event recorded, and the pump that follows must add none.
    EXPECT_EQ(ENGINE_BUTTON_CLICK, page.events.back().command);
    HostedPage::Pump();
    EXPECT_EQ(seen, page.events.size());
}

TEST(PageWindowThreads, TwoWindowsOnTwoThreadsWorkAtOnce)
{
    size_t workerClicks = 0;
    // Each HostedPage is created, clicked and destroyed on one thread. workerClicks is written
    // only by the worker and read only after join.
    std::thread worker([&] {
        for (int round = 0; round < 5; ++round)
        {
            HostedPage page(kErrorPage);
            page.Click(page.Centre("#close"));
            workerClicks += page.Behaviour(ENGINE_BUTTON_CLICK).size();
        }
    });
    size_t mainClicks = 0;
    for (int round = 0; round < 5; ++round)
    {
        HostedPage page(kMainPage);
        page.Click(page.Centre("#find-reference"));
        mainClicks += page.Behaviour(ENGINE_BUTTON_CLICK).size();
    }
    worker.join();
    EXPECT_EQ(5u, workerClicks);
    EXPECT_EQ(5u, mainClicks);
}

}  // namespace
