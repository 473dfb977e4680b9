// HTML views over the real engine: a page from the storage with its style sheet, the caption from its
// title, dragging by a caption area but not by a button inside it, and a button click reaching the view.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "gui_framework/move_window_strategy.h"
#include "gui_framework/tests/view_test_support.h"

using namespace GuiFramework;

namespace {

const char kPage[] = "<html><head><title>Removal Test</title>"
                     "<link rel=\"stylesheet\" href=\"styles/page.css\"></head>"
                     "<body><div id=\"caption\" caption-area><span id=\"label\">Velk</span>"
                     "<button id=\"close\" class=\"close-btn\">X</button></div>"
                     "<p id=\"text\">Some text of the page.</p></body></html>";

const char kStyle[] = "body { margin: 0; padding: 0; width: 400px; }\n"
                      "#caption { height: 40px; width: 400px; }\n"
                      "#close { width: 40px; height: 30px; margin-left: 300px; }\n"
                      "#text { height: 100px; margin: 0; }\n";

class ClickView final : public HtmlView
{
public:
    ClickView(const std::wstring& page, const ViewParams& params) : HtmlView(page, params) {}
    std::vector<UINT> commands;
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams* parameters) override
    {
        commands.push_back(parameters->cmd);
        return false;
    }
};

class ViewEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EngineStart(GetModuleHandleW(nullptr), TRUE); }

    void SetUp() override
    {
        data.storage->files[L"dialog.htm"] = kPage;
        data.storage->files[L"/styles/page.css"] = kStyle;
        view = boost::make_shared<ClickView>(L"dialog.htm", data.Params());
        view->AddStrategy(boost::make_shared<HtmlMoveWindowStrategy2>(false));
        view->Show();
        ViewTest::PumpMessages();
    }
    void TearDown() override
    {
        view.reset();
        ViewTest::PumpMessages();
        EXPECT_EQ(0, data.loop->count);
    }

    // A point inside the element, in screen coordinates.
    POINT ScreenPointIn(const char* selector, int dx, int dy)
    {
        ElementList found = view->select(selector);
        EXPECT_EQ(1u, found.size());
        RECT box = {};
        if (!found.empty())
            EngineGetElementLocation(found[0].handle(), &box);
        POINT point = {box.left + dx, box.top + dy};
        ClientToScreen(view->GetHwnd(), &point);
        return point;
    }

    LRESULT HitTest(POINT screen)
    {
        return SendMessageW(view->GetHwnd(), WM_NCHITTEST, 0,
                            MAKELPARAM(static_cast<WORD>(static_cast<short>(screen.x)),
                                       static_cast<WORD>(static_cast<short>(screen.y))));
    }

    ViewTest::ViewFixtureData data;
    boost::shared_ptr<ClickView> view;
};

TEST_F(ViewEngineTest, PageStyleAndCaptionComeFromTheStorage)
{
    EXPECT_EQ(L"Removal Test", ViewTest::WindowText(view->GetHwnd()));
    bool askedForStyle = false;
    for (const std::wstring& name : data.storage->asked)
        askedForStyle = askedForStyle || name == L"/styles/page.css";
    EXPECT_TRUE(askedForStyle);
    RECT bounds;
    GetWindowRect(view->GetHwnd(), &bounds);
    EXPECT_EQ(EngineMinContentWidth(view->GetHwnd()), bounds.right - bounds.left);
    EXPECT_GE(bounds.right - bounds.left, 400);
    EXPECT_GE(bounds.bottom - bounds.top, 140);
    EXPECT_EQ(1, data.loop->count);
}

TEST_F(ViewEngineTest, TheCaptionAreaDragsAndAButtonInsideItDoesNot)
{
    EXPECT_EQ(HTCAPTION, HitTest(ScreenPointIn("#caption", 150, 35)));
    EXPECT_EQ(HTCLIENT, HitTest(ScreenPointIn("#close", 10, 10)));
    EXPECT_EQ(HTCLIENT, HitTest(ScreenPointIn("#text", 10, 10)));
}

TEST_F(ViewEngineTest, AButtonClickReachesTheView)
{
    POINT point = ScreenPointIn("#close", 10, 10);
    ScreenToClient(view->GetHwnd(), &point);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    SendMessageW(view->GetHwnd(), WM_MOUSEMOVE, 0, at);
    SendMessageW(view->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(view->GetHwnd(), WM_LBUTTONUP, 0, at);
    ViewTest::PumpMessages();
    bool clicked = false;
    for (UINT command : view->commands)
        clicked = clicked || command == ENGINE_BUTTON_CLICK;
    EXPECT_TRUE(clicked);
}

}  // namespace
