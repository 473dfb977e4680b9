// The engine's notifications as the views see them over the real engine, one observable effect each:
// a child window reported placed (0xB02), the bytes handed over for each resource (0xB03), the view's
// document-loaded signal (0xB0A), a named behaviour getting its element's click (0xB07), a behaviour
// change answered 0 with no operation called (0xB08); 0xB09 and 0xB0F never come.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "gui_framework/html_composite_view.h"
#include "gui_framework/tests/notice_recorder.h"
#include "gui_framework/tests/view_test_support.h"

using namespace GuiFramework;
using namespace ViewTest;

namespace {

// The holder's absolute offset of 40 and 30 and the widget's 100 by 80 size give the box that the
// control-created test expects. The .first and .second classes carry the two behaviour names that
// the behaviour-change test swaps between.
const char kStyle[] = "body { margin: 0; width: 300px; height: 200px; }\n"
                      "#frame-holder-3 { position: absolute; left: 40px; top: 30px; }\n"
                      "widget { display: block; width: 100px; height: 80px; }\n"
                      "button { width: 80px; height: 30px; }\n"
                      ".first { behavior: test-first; }\n"
                      ".second { behavior: test-second; }\n";
// The byte count of this text less its terminator is the size the data-loaded test expects for
// dot.png, and the base of the size it expects for later.png.
const char kImage[] = "not really an image, but bytes all the same";

// page.css is in the fixture storage and missing.css is not. Only #named carries a behaviour,
// named inline as test-clicker, while #plain has none, so its clicks reach the view.
const char kPage[] = "<html><head><title>Notifications</title>"
                     "<link rel=\"stylesheet\" href=\"styles/page.css\">"
                     "<link rel=\"stylesheet\" href=\"styles/missing.css\"></head>"
                     "<body><div id=\"frame-holder-3\" class=\"first\"></div><img src=\"images/dot.png\">"
                     "<button id=\"named\" style=\"behavior: test-clicker\">named</button>"
                     "<button id=\"plain\">plain</button></body></html>";

// Counts every notification operation the view's callback calls.
class CountingView final : public HtmlCompositeView
{
public:
    // Loads page.htm from the fixture's storage; the view's own resources are delivered during
    // this construction.
    explicit CountingView(const ViewParams& params) : HtmlCompositeView(L"page.htm", params) {}

    // One entry per control-created report, taken as the report arrives rather than read later.
    struct Placed
    {
        HWND control;
        RECT box;  // the control's rectangle in its parent's coordinates as it was reported
        bool shown;
    };
    std::vector<Placed> placed;
    // One entry per data-loaded report: the resolved uri, the byte count and the resource type.
    struct Loaded
    {
        std::wstring uri;
        UINT size;
        UINT type;
    };
    std::vector<Loaded> loaded;
    std::vector<UINT> clicks;  // behaviour events that reached the view
    // Raised by every overridden notification operation but not by OnBehaviorEvent, so the
    // behaviour-change test can count operations from a baseline.
    int operations = 0;

    // Counts, then defers to the composite view so the child windows of added views are still
    // created.
    LRESULT OnCreateControl(EngineCreateControlRecord* record) override
    {
        ++operations;
        return HtmlCompositeView::OnCreateControl(record);
    }
    // Does not call the base. The screen rectangle is mapped into the parent's client coordinates
    // by passing the RECT as two POINTs. Visibility is read from the child's own WS_VISIBLE bit,
    // so it does not depend on whether the parents are visible.
    LRESULT OnControlCreated(EngineCreateControlRecord* record) override
    {
        ++operations;
        Placed report = {record->control, {}, (GetWindowLongPtrW(record->control, GWL_STYLE) & WS_VISIBLE) != 0};
        GetWindowRect(record->control, &report.box);
        MapWindowPoints(nullptr, record->parent, reinterpret_cast<POINT*>(&report.box), 2);
        placed.push_back(report);
        return 0;
    }
    LRESULT OnDestroyControl(EngineDestroyControlRecord* record) override
    {
        ++operations;
        return HtmlCompositeView::OnDestroyControl(record);
    }
    // Records the report and answers 0; it does not forward to the base.
    LRESULT OnDataLoaded(EngineDataLoadedRecord* record) override
    {
        ++operations;
        loaded.push_back(Loaded{record->uri, record->dataSize, record->dataType});
        return 0;
    }
    LRESULT OnAttachBehavior(EngineAttachBehaviorRecord* record) override
    {
        ++operations;
        return HtmlCompositeView::OnAttachBehavior(record);
    }
    // Any arrival fails the running test but still answers 0, so the engine carries on.
    LRESULT OnNotificationB09(NMHDR* record) override
    {
        ++operations;
        ADD_FAILURE() << "0xB09 came";
        return 0;
    }
    LRESULT OnNotificationB0F(NMHDR* record) override
    {
        ++operations;
        ADD_FAILURE() << "0xB0F came";
        return 0;
    }
    // Records the command and answers false. It only ever sees events that no behaviour took
    // first.
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams* parameters) override
    {
        clicks.push_back(parameters->cmd);
        return false;
    }
};

// A plain view on child.htm, hosted as the composite view's child window.
class ChildView final : public HtmlView
{
public:
    explicit ChildView(const ViewParams& params) : HtmlView(L"child.htm", params) {}
};

// A behaviour the page names: it takes the clicks of its element.
class ClickerBehavior final : public HtmlBehavior<HtmlView>
{
public:
    // The name matches the inline style of #named, and only behaviour events are subscribed.
    ClickerBehavior() : HtmlBehavior<HtmlView>("test-clicker", ENGINE_HANDLE_BEHAVIOR_EVENT) {}
    int attached = 0;
    int detached = 0;
    std::vector<UINT> clicks;
    void OnAttached(HELEMENT) override { ++attached; }
    void OnDetached(HELEMENT) override { ++detached; }
    // Answering true keeps the click from reaching the view, which the named-click test checks
    // with view->clicks being empty.
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams* parameters) override
    {
        clicks.push_back(parameters->cmd);
        return true;
    }
};

class NotificationsEngineTest : public ::testing::Test
{
protected:
    // The engine is started once for the whole suite, not once per test.
    static void SetUpTestSuite() { EngineStart(GetModuleHandleW(nullptr), TRUE); }

    // The linked resources are keyed with a leading slash, the same form as the uri the
    // data-loaded report carries. missing.css and none.png are deliberately left absent.
    void SetUp() override
    {
        data.storage->files[L"page.htm"] = kPage;
        data.storage->files[L"/styles/page.css"] = kStyle;
        data.storage->files[L"/images/dot.png"] = kImage;
        data.storage->files[L"child.htm"] = "<html><body>child</body></html>";
    }
    // Runs whatever messages are still queued, then expects the fixture loop's counter back at
    // zero.
    void TearDown() override
    {
        PumpMessages();
        EXPECT_EQ(0, data.loop->count);
    }

    ViewFixtureData data;
};

TEST_F(NotificationsEngineTest, DataLoadedReportsTheBytesOfEachResourceHandedOver)
{
    // The page's own resources come while the view is being built, before a derived view's handlers
    // are in place; resources that later fragments link are reported to it.
    data.storage->files[L"/images/later.png"] = std::string(kImage) + " and more";
    auto view = boost::make_shared<CountingView>(data.Params());
    EXPECT_TRUE(view->loaded.empty());
    ElementList plain = view->select("#plain");
    // Two images go into #plain, and only later.png exists in storage.
    jquery::html(L"<img src=\"images/later.png\"><img src=\"images/none.png\">", plain);
    ASSERT_EQ(1u, view->loaded.size());  // the missing image delivered no bytes
    EXPECT_EQ(L"/images/later.png", view->loaded[0].uri);
    // sizeof counts the terminator, hence the minus one, and " and more" adds 9 bytes.
    EXPECT_EQ(sizeof(kImage) - 1 + 9, view->loaded[0].size);
    EXPECT_EQ(ENGINE_RESOURCE_IMAGE, view->loaded[0].type);
}

TEST_F(NotificationsEngineTest, TheDocumentLoadedSignalFiresOnceAfterTheFirstUpdate)
{
    auto view = boost::make_shared<CountingView>(data.Params());
    int loaded = 0;
    view->ConnectDocumentLoaded([&loaded] { ++loaded; });
    EXPECT_EQ(0, loaded);  // the page is in, its first update has not run yet
    // Showing the view and pumping its messages runs the first update, which raises the signal.
    ShowWithoutActivating(*view);
    PumpMessages();
    EXPECT_EQ(1, loaded);
    ElementList plain = view->select("#plain");
    // A forced second update must not raise the signal again.
    jquery::html(L"changed", plain);
    EngineUpdateWindow(view->GetHwnd());
    PumpMessages();
    EXPECT_EQ(1, loaded);
}

TEST_F(NotificationsEngineTest, ControlCreatedComesWithTheChildWindowOnItsWidget)
{
    auto view = boost::make_shared<CountingView>(data.Params());
    auto child = boost::make_shared<ChildView>(data.Params());
    // Slot 3 matches the holder's id, frame-holder-3, whose offset of 40 and 30 is where the
    // expected box starts.
    view->AddView(3, child);
    view->ShowView(child);
    ShowWithoutActivating(*view);
    PumpMessages();
    ASSERT_EQ(1u, view->placed.size());
    EXPECT_EQ(child->GetHwnd(), view->placed[0].control);
    EXPECT_TRUE(view->placed[0].shown);
    // 40 + 100 = 140 and 30 + 80 = 110, from the holder offset and the widget size in kStyle.
    EXPECT_EQ(40, view->placed[0].box.left);
    EXPECT_EQ(30, view->placed[0].box.top);
    EXPECT_EQ(140, view->placed[0].box.right);
    EXPECT_EQ(110, view->placed[0].box.bottom);
}

TEST_F(NotificationsEngineTest, ABehaviourAttachedByNameGetsTheClickOfItsElement)
{
    // Declared outside the view's scope, so it outlives the window and can count the detach.
    ClickerBehavior clicker;
    {
        auto view = boost::make_shared<CountingView>(data.Params());
        ShowWithoutActivating(*view);
        PumpMessages();
        EXPECT_EQ(1, clicker.attached);

        ASSERT_TRUE(ClickElement(*view, "#named"));
        EXPECT_EQ((std::vector<UINT>{ENGINE_BUTTON_CLICK}), clicker.clicks);
        EXPECT_TRUE(view->clicks.empty());  // the behaviour handled it
        // #plain has no behaviour, so its click falls through to the view and the clicker's count
        // stays at one.
        ASSERT_TRUE(ClickElement(*view, "#plain"));
        EXPECT_EQ(1u, clicker.clicks.size());
        EXPECT_EQ((std::vector<UINT>{ENGINE_BUTTON_CLICK}), view->clicks);
    }
    EXPECT_EQ(1, clicker.detached);  // the view's window went
}

TEST_F(NotificationsEngineTest, ABehaviourChangeIsAnsweredZeroWithNoOperationCalled)
{
    auto view = boost::make_shared<CountingView>(data.Params());
    ShowWithoutActivating(*view);
    PumpMessages();
    // The recorder goes in after the first update, so only what the class change causes is
    // recorded.
    NoticeRecorder recorder(*view);
    const int operationsBefore = view->operations;

    ElementList holder = view->select("#frame-holder-3");
    // Changing the class from first to second switches the holder's behaviour name from test-first
    // to test-second.
    jquery::attr(holder, "class", L"second");
    EngineUpdateWindow(view->GetHwnd());
    PumpMessages();

    const auto changed = recorder.Of(ENGINE_BEHAVIOR_CHANGED);
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(0, changed[0].answer);
    ASSERT_EQ(1u, recorder.Of(ENGINE_ATTACH_BEHAVIOR).size());  // for the new name
    // Exactly two notices: the behaviour change and the one attach.
    EXPECT_EQ(2u, recorder.notices.size());
    EXPECT_EQ(1, view->operations - operationsBefore);  // that attach-behaviour only
    EXPECT_TRUE(recorder.Of(0xB09).empty());
    EXPECT_TRUE(recorder.Of(0xB0F).empty());
}

}  // namespace
