// HTML views over the real engine: a page from the storage with its style sheet, the caption from its
// title, dragging by a caption area but not by a button inside it, a button click reaching the view, and
// no engine callback for a view released on another thread than its window's.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <boost/make_shared.hpp>

#include "common/win_handles.h"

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

// A page whose one widget the view answers with a static control in its window: when the window is
// destroyed, the engine reports that control destroyed to the window's notification callback.
const char kWidgetPage[] = "<html><head><style>body { margin: 0; width: 200px; height: 100px; }"
                           "widget { display: block; width: 80px; height: 30px; }</style></head>"
                           "<body><widget id=\"control\"></widget></body></html>";

class ControlHostView final : public HtmlView
{
public:
    explicit ControlHostView(const ViewParams& params) : HtmlView(L"widget.htm", params) {}
    HWND control = nullptr;
    LRESULT OnCreateControl(EngineCreateControlRecord* record) override
    {
        control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, record->parent, nullptr,
                                  nullptr, nullptr);
        record->control = control;
        return 0;
    }
};

// Stands between the engine and a view's two callbacks for its window: passes each call on to the view
// while it lives, and only counts the calls that come once it has gone.
class CallbackGate
{
public:
    explicit CallbackGate(HtmlView& view) : m_view(view)
    {
        EngineSetNotificationCallback(view.GetHwnd(), &CallbackGate::Notification, this);
        EngineAttachEventHandler(view.GetHwnd(), &CallbackGate::ElementEvent, this, ENGINE_HANDLE_ALL);
    }
    CallbackGate(const CallbackGate&) = delete;
    CallbackGate& operator=(const CallbackGate&) = delete;

    void ViewGone() { m_gone = true; }
    int CallsAfterTheViewWent() const { return m_callsAfterGone; }

private:
    static LRESULT CALLBACK Notification(UINT message, WPARAM controlId, LPARAM record, LPVOID tag)
    {
        CallbackGate* self = static_cast<CallbackGate*>(tag);
        if (self->Gone())
            return 0;
        return HtmlView::NotificationProc(message, controlId, record, &self->m_view);
    }
    static BOOL CALLBACK ElementEvent(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters)
    {
        CallbackGate* self = static_cast<CallbackGate*>(tag);
        if (self->Gone())
            return FALSE;
        return HtmlView::ElementEventProc(&self->m_view, element, group, parameters);
    }
    bool Gone()
    {
        if (m_gone)
            ++m_callsAfterGone;
        return m_gone;
    }

    HtmlView& m_view;
    std::atomic<bool> m_gone{false};
    std::atomic<int> m_callsAfterGone{0};
};

TEST(ViewReleasedOffItsThread, TheEngineCallsNoCallbackOfTheViewAsItsWindowGoes)
{
    EngineStart(GetModuleHandleW(nullptr), TRUE);
    ViewTest::ViewFixtureData data;
    data.storage->files[L"widget.htm"] = kWidgetPage;
    boost::shared_ptr<ControlHostView> view;
    std::unique_ptr<CallbackGate> gate;
    HWND window = nullptr, control = nullptr;
    bool goneOnItsThread = false;
    const Common::UniqueHandle createdEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const Common::UniqueHandle releasedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE created = createdEvent.Get();
    const HANDLE released = releasedEvent.Get();
    std::thread owner([&] {
        view = boost::make_shared<ControlHostView>(data.Params());
        gate = std::make_unique<CallbackGate>(*view);
        ViewTest::ShowWithoutActivating(*view);  // the update asks for the widget's window
        ViewTest::PumpMessages();
        window = view->GetHwnd();
        control = view->control;
        SetEvent(created);
        WaitForSingleObject(released, INFINITE);  // the window's thread reads no message meanwhile
        ViewTest::PumpMessages();                 // the request to destroy the cut window
        goneOnItsThread = !IsWindow(window);
    });
    const bool made = WaitForSingleObject(created, 30000) == WAIT_OBJECT_0;
    const bool controlMade = made && IsWindow(control);
    if (made)
    {
        gate->ViewGone();
        view.reset();  // the last reference goes on this thread: the window is cut from the view
    }
    SetEvent(released);
    owner.join();

    ASSERT_TRUE(controlMade) << "the widget got no window, whose destruction the engine would report";
    EXPECT_TRUE(goneOnItsThread);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_EQ(0, gate->CallsAfterTheViewWent());
    EXPECT_EQ(0, data.loop->count);
}

}  // namespace
