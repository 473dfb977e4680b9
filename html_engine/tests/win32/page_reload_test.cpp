// Pages and elements that go while the window is handling the mouse: a handler that loads another page
// (the host still holding an element of the old page: the results list, a scroll container with the line
// under the pointer in it), and a scroll container taken out while the pointer is on its thumb. The window
// goes on with the page as it is and reads nothing of what was freed.
//
// This program replaces operator delete: a block freed is overwritten and never given out again, so that
// a use after free reads no pointer that works.
#include "html_engine/tests/win32/hosted_page.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <string>

void operator delete(void* block) noexcept
{
    if (block)
        std::memset(block, 0xEE, _msize(block));  // and kept: the program is short
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using html_engine_gui_test::AppendResultLines;
using html_engine_gui_test::HostedPage;

const std::string kNextPage = "<html><body><p #next>next</p></body></html>";

TEST(PageReload, MouseEnterHandlerThatLoadsAnotherPage)
{
    struct Case
    {
        const char* name;
        UINT message;  // posted over a line of the results list, the pointer elsewhere before
        WPARAM keys;
    };
    const Case cases[] = {
        {"move", WM_MOUSEMOVE, 0},
        {"press", WM_LBUTTONDOWN, MK_LBUTTON},
    };
    for (const Case& c : cases)
    {
        HostedPage page(L"removal-tool-dialog.htm");
        HELEMENT list = page.Find(".remove-list");
        ASSERT_NE(nullptr, list);
        AppendResultLines(list, 200);
        EngineUpdateWindow(page.Hwnd());
        const POINT line = page.Centre(".remove-list p");
        page.MoveTo(POINT{1, 1});

        int loads = 0;
        page.onEvent = [&](HELEMENT, UINT group, void* parameters) -> BOOL {
            if (group == ENGINE_HANDLE_MOUSE && *static_cast<UINT*>(parameters) == ENGINE_MOUSE_ENTER && loads++ == 0)
            {
                EXPECT_TRUE(EngineLoadHtml(page.Hwnd(), reinterpret_cast<const BYTE*>(kNextPage.data()),
                                           UINT(kNextPage.size()), L""));
            }
            return FALSE;
        };
        PostMessageW(page.Hwnd(), c.message, c.keys, MAKELPARAM(line.x, line.y));
        HostedPage::Pump();
        page.onEvent = nullptr;

        EXPECT_EQ(1, loads) << c.name;
        EXPECT_NE(nullptr, page.Find("#next")) << c.name;
        EXPECT_EQ(nullptr, page.Find(".remove-list")) << c.name;
        // The window goes on: the new page answers the mouse.
        page.events.clear();
        page.Click(page.Centre("#next"));
        EXPECT_FALSE(page.events.empty()) << c.name;
    }
}

TEST(PageReload, ScrollContainerTakenOutWhileThePointerIsOnItsThumb)
{
    HostedPage page(L"removal-tool-dialog.htm");
    HELEMENT list = page.Select(".remove-list");
    ASSERT_NE(nullptr, list);
    AppendResultLines(list, 200);
    EngineUpdateWindow(page.Hwnd());
    RECT place{};
    EngineGetElementLocation(list, &place);
    page.MoveTo(POINT{place.right - 4, place.top + 8});  // the thumb, at the top of the track

    // Out of the page and no longer the host's: the hover's and the thumb's references are the last ones.
    EXPECT_EQ(ENGINE_OK, EngineDetachElement(list));
    EngineElementRelease(list);
    EngineUpdateWindow(page.Hwnd());
    PostMessageW(page.Hwnd(), WM_MOUSELEAVE, 0, 0);
    HostedPage::Pump();

    // The window goes on: the buttons click.
    page.events.clear();
    page.Click(page.Centre("#find-reference"));
    EXPECT_EQ(1u, page.Behaviour(ENGINE_BUTTON_CLICK).size());
}

}  // namespace
