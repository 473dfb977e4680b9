// The composite view over the scripted engine: children are embedded by widget elements, answered by
// their windows, shown and hidden (also from other threads), removed and released when the engine
// destroys their controls.
#include <gtest/gtest.h>

#include <thread>

#include <boost/make_shared.hpp>

#include "gui_framework/html_composite_view.h"
#include "gui_framework/tests/composite_test_views.h"
#include "gui_framework/tests/view_test_support.h"

using namespace GuiFramework;
using namespace ViewTest;

namespace {

// Each test starts from a freshly reset scripted engine holding one div with id frame-holder-1,
// the element PlaceholderSelector(1) names, so AddView(1, ...) finds a placeholder and any other
// number finds none.
class CompositeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset wipes elements, hooks and counters left by the previous test, so it has to run
        // before the holder is added and before the composite is made.
        FakeEngine::Reset();
        FakeEngine::Get().minWidth = 300;
        FakeEngine::Get().minHeight = 200;
        holder = FakeEngine::AddElement("div");
        holder->attributes["id"] = L"frame-holder-1";
        // The composite is made last, after the holder exists in the scripted page.
        composite = boost::make_shared<Composite>(data.Params());
    }
    // TearDown first pumps to run any calls still posted to the window thread; dropping the
    // composite must then leave no element reference unreleased and the loop's window count at
    // zero.
    void TearDown() override
    {
        PumpMessages();
        composite.reset();
        EXPECT_EQ(0, FakeEngine::OutstandingReferences());
        EXPECT_EQ(0, data.loop->count);
    }

    boost::shared_ptr<ChildView> MakeChild() { return boost::make_shared<ChildView>(data.Params()); }

    // The widgets inserted into the page, in order.
    static std::vector<FakeEngine::Element*> Widgets()
    {
        std::vector<FakeEngine::Element*> widgets;
        for (auto& element : FakeEngine::Get().elements)
        {
            // Elements stay in creation order, so this lists widgets in AddView order; detached
            // widgets are listed too, since inDocument is not checked here.
            if (element->tag == "widget")
                widgets.push_back(element.get());
        }
        return widgets;
    }

    // Plays the engine asking the composite for an element's window: the record goes through
    // FakeEngine::Notify to the composite's registered callback, which may fill in control, and
    // the notify result must be 0. preset shows whether the record was left alone.
    HWND AskForControl(FakeEngine::Element* element, HWND preset = nullptr)
    {
        EngineCreateControlRecord record = {};
        record.header.code = ENGINE_CREATE_CONTROL;
        // Handle passes the element without counting a reference, so these notifications never
        // show up in OutstandingReferences.
        record.element = FakeEngine::Handle(element);
        record.control = preset;
        EXPECT_EQ(0, FakeEngine::Notify(composite->GetHwnd(), &record.header));
        return record.control;
    }

    // The engine took the window for the element and placed it.
    void ReportPlaced(FakeEngine::Element* element, HWND control)
    {
        EngineCreateControlRecord record = {};
        record.header.code = ENGINE_CONTROL_CREATED;
        record.element = FakeEngine::Handle(element);
        record.control = control;
        EXPECT_EQ(0, FakeEngine::Notify(composite->GetHwnd(), &record.header));
    }

    // Only control is filled in, so the composite has to find the child from its window alone.
    void DestroyControl(HWND control)
    {
        EngineDestroyControlRecord record = {};
        record.header.code = ENGINE_DESTROY_CONTROL;
        record.control = control;
        EXPECT_EQ(0, FakeEngine::Notify(composite->GetHwnd(), &record.header));
    }

    ViewFixtureData data;
    FakeEngine::Element* holder = nullptr;
    boost::shared_ptr<Composite> composite;
};

TEST_F(CompositeViewTest, AddedChildrenGetTheirOwnWidgetAndAreAnsweredWithTheirWindows)
{
    auto first = MakeChild();
    auto second = MakeChild();
    composite->AddView(1, first);
    composite->AddView(1, second);

    EXPECT_EQ(composite->GetHwnd(), GetParent(first->GetHwnd()));
    EXPECT_EQ(0x56000000, GetWindowLongPtrW(first->GetHwnd(), GWL_STYLE));

    auto widgets = Widgets();
    ASSERT_EQ(2u, widgets.size());
    for (FakeEngine::Element* widget : widgets)
    {
        EXPECT_EQ(holder, widget->parent);
        EXPECT_TRUE(widget->inDocument);
        EXPECT_EQ(L"collapse", widget->styles["visibility"]);  // added children start hidden
        const std::wstring& guid = widget->attributes["guid"];
        ASSERT_EQ(41u, guid.size());  // "uuid-" and the 36-character identifier
        EXPECT_EQ(L"uuid-", guid.substr(0, 5));
        EXPECT_EQ(L'4', guid[5 + 14]);  // a version-4 identifier
    }
    // Each AddView creates its own widget, so even two children in one placeholder get distinct
    // identifiers.
    EXPECT_NE(widgets[0]->attributes["guid"], widgets[1]->attributes["guid"]);

    EXPECT_EQ(first->GetHwnd(), AskForControl(widgets[0]));
    EXPECT_EQ(second->GetHwnd(), AskForControl(widgets[1]));
    // An element that is no widget of a child leaves the record as the engine set it.
    HWND preset = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(preset, AskForControl(holder, preset));
}

TEST_F(CompositeViewTest, ShowAndHideSetTheWidgetsVisibility)
{
    auto child = MakeChild();
    composite->AddView(1, child);
    FakeEngine::Element* widget = Widgets().at(0);
    composite->ShowView(child);
    EXPECT_EQ(1, child->shows);
    EXPECT_EQ(L"visible", widget->styles["visibility"]);
    composite->HideView(child);
    EXPECT_EQ(1, child->hides);
    EXPECT_EQ(L"collapse", widget->styles["visibility"]);
}

TEST_F(CompositeViewTest, ShowFromAnotherThreadWaitsForTheWindowThread)
{
    auto child = MakeChild();
    composite->AddView(1, child);
    FakeEngine::Element* widget = Widgets().at(0);
    // The test thread owns the composite's window, so calls made on it run at once, while the
    // worker's ShowView has to wait until PumpMessages dispatches it.
    ASSERT_FALSE(composite->IsInvokeRequired());
    std::thread worker([&] { composite->ShowView(child); });
    worker.join();
    EXPECT_EQ(0, child->shows);
    EXPECT_EQ(L"collapse", widget->styles["visibility"]);
    PumpMessages();
    EXPECT_EQ(1, child->shows);
    EXPECT_EQ(L"visible", widget->styles["visibility"]);
}

TEST_F(CompositeViewTest, ARemovedChildLivesUntilTheEngineDestroysItsControl)
{
    auto child = MakeChild();
    composite->AddView(1, child);
    FakeEngine::Element* widget = Widgets().at(0);
    HWND childWindow = child->GetHwnd();
    // The control is asked for and reported placed first, so the child's window is the engine's
    // control for this widget when the removal comes.
    ASSERT_EQ(childWindow, AskForControl(widget));
    ReportPlaced(widget, childWindow);
    boost::weak_ptr<ChildView> watch = child;
    composite->RemoveView(child);
    EXPECT_EQ(1, child->hides);
    EXPECT_FALSE(widget->inDocument);
    child.reset();
    ASSERT_FALSE(watch.expired());  // the composite keeps it

    DestroyControl(reinterpret_cast<HWND>(0x4321));  // some other control: nothing happens
    ASSERT_FALSE(watch.expired());
    DestroyControl(childWindow);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(IsWindow(childWindow));  // the child view destroyed its window itself
    EXPECT_EQ(1, data.loop->count);       // only the composite is left
    // Its widget is no longer answered either.
    EXPECT_EQ(nullptr, AskForControl(widget));
}

TEST_F(CompositeViewTest, RemovingAChildNeverAddedDoesNothing)
{
    auto added = MakeChild();
    auto stranger = MakeChild();
    composite->AddView(1, added);
    composite->RemoveView(stranger);
    EXPECT_EQ(0, stranger->hides);
    FakeEngine::Element* widget = Widgets().at(0);
    EXPECT_TRUE(widget->inDocument);  // no widget of another child was taken out
    // The composite holds no reference to it: it goes with its last owner.
    boost::weak_ptr<ChildView> watch = stranger;
    HWND strangerWindow = stranger->GetHwnd();
    // The stranger's window is reported destroyed while it still lives; the composite never
    // answered with it, so it must not react, and the stranger goes as soon as the test's
    // reference does.
    DestroyControl(strangerWindow);
    stranger.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(added->GetHwnd(), AskForControl(widget));
}

TEST_F(CompositeViewTest, ADeadChildIsNotAnswered)
{
    auto child = MakeChild();
    composite->AddView(1, child);
    FakeEngine::Element* widget = Widgets().at(0);
    // With the test's only reference dropped, the composite must answer nothing for the child's
    // widget.
    child.reset();
    EXPECT_EQ(nullptr, AskForControl(widget));
}

TEST_F(CompositeViewTest, APlaceholderThatIsNotThereInsertsNothing)
{
    auto child = MakeChild();
    // No element has id frame-holder-7, so the widget is created but never inserted, yet the
    // child's window is still parented to the composite.
    composite->AddView(7, child);
    auto widgets = Widgets();
    ASSERT_EQ(1u, widgets.size());
    EXPECT_FALSE(widgets[0]->inDocument);
    EXPECT_EQ(composite->GetHwnd(), GetParent(child->GetHwnd()));
}

TEST_F(CompositeViewTest, Selectors)
{
    // The selector text has to be what the scripted Matches understands: an id selector, and a tag
    // with a quoted attribute value.
    EXPECT_EQ("#frame-holder-12", HtmlCompositeView::PlaceholderSelector(12));
    EXPECT_EQ("widget[guid='uuid-abc']", HtmlCompositeView::WidgetSelector("abc"));
}

}  // namespace
