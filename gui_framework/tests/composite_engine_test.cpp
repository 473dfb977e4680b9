// The composite view over the real engine: child views embedded in the page's placeholders (their pages
// seen inside them), shown from a worker only when the posted call runs, kept after their removal until
// the engine reports their window destroyed (and only while the engine has it, however removes and adds
// interleave), and no window or GDI object left once the composite goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include <boost/make_shared.hpp>

#include "common/win_handles.h"
#include "gui_framework/html_composite_view.h"
#include "gui_framework/tests/composite_test_views.h"
#include "gui_framework/tests/gui_object_counts.h"
#include "gui_framework/tests/notice_recorder.h"
#include "gui_framework/tests/view_test_support.h"

using namespace GuiFramework;
using namespace ViewTest;

namespace {

const char kFramePage[] =
    "<html><head><style>"
    "body { margin: 0; padding: 0; width: 400px; height: 300px; background-color: #e0e0e0; }"
    "#frame-holder-1 { position: absolute; left: 50px; top: 60px; width: 120px; height: 90px; }"
    "#frame-holder-2 { position: absolute; left: 220px; top: 60px; width: 130px; height: 100px; }"
    "#frame-holder-1 widget { display: block; width: 120px; height: 90px; }"
    "#frame-holder-2 widget { display: block; width: 130px; height: 100px; }"
    "</style></head><body><div id=\"frame-holder-1\"></div><div id=\"frame-holder-2\"></div></body></html>";

std::string ColourPage(const char* colour)
{
    return std::string("<html><head><style>body { margin: 0; width: 130px; height: 100px; background-color: ") +
           colour + "; }</style></head><body></body></html>";
}

const COLORREF kRed = RGB(0xFF, 0, 0), kBlue = RGB(0, 0, 0xFF), kFrameGrey = RGB(0xE0, 0xE0, 0xE0);

// A pixel of the window as drawn, its child windows' pixels included (a device context that does not
// leave the children out).
COLORREF PixelOf(HWND window, int x, int y)
{
    const Common::WindowDc dc(window, DCX_CACHE);
    return GetPixel(dc.Get(), x, y);
}

RECT InParent(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Shown(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// How long a change of the page's windows may take to show.
const DWORD kShowTimeoutMs = 10000;

class CompositeEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EngineStart(GetModuleHandleW(nullptr), TRUE); }

    void SetUp() override
    {
        data.storage->files[L"frame.htm"] = kFramePage;
        data.storage->files[L"red.htm"] = ColourPage("#ff0000");
        data.storage->files[L"blue.htm"] = ColourPage("#0000ff");
    }
    void TearDown() override
    {
        PumpMessages();
        EXPECT_EQ(0, data.loop->count);
    }

    boost::shared_ptr<Composite> MakeComposite()
    {
        auto composite = boost::make_shared<Composite>(data.Params());
        ShowWithoutActivating(*composite);
        PumpMessages();
        return composite;
    }
    boost::shared_ptr<ChildView> MakeChild(const wchar_t* page)
    {
        return boost::make_shared<ChildView>(data.Params(), page);
    }

    // The red page's child in holder 1 and the blue page's in holder 2, both shown and in place.
    struct Embedded
    {
        boost::shared_ptr<Composite> composite;
        boost::shared_ptr<ChildView> red;
        boost::shared_ptr<ChildView> blue;
    };
    Embedded EmbedTwo(boost::shared_ptr<Composite> composite = boost::shared_ptr<Composite>())
    {
        Embedded embedded = {composite ? composite : MakeComposite(), MakeChild(L"red.htm"), MakeChild(L"blue.htm")};
        embedded.composite->AddView(1, embedded.red);
        embedded.composite->AddView(2, embedded.blue);
        embedded.composite->ShowView(embedded.red);
        embedded.composite->ShowView(embedded.blue);
        EXPECT_TRUE(PumpUntil([&] { return Shown(embedded.red->GetHwnd()) && Shown(embedded.blue->GetHwnd()); },
                              kShowTimeoutMs));
        return embedded;
    }

    ViewFixtureData data;
};

TEST_F(CompositeEngineTest, TwoPlaceholdersEmbedTwoChildViewsEachShowingItsPage)
{
    auto composite = MakeComposite();
    NoticeRecorder recorder(*composite);
    Embedded embedded = EmbedTwo(composite);
    auto red = embedded.red;
    auto blue = embedded.blue;

    // The engine asked for each widget's window and was answered with the child's.
    const auto asked = recorder.Of(ENGINE_CREATE_CONTROL);
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(red->GetHwnd(), asked[0].control);
    EXPECT_EQ(blue->GetHwnd(), asked[1].control);
    EXPECT_EQ(2u, recorder.Of(ENGINE_CONTROL_CREATED).size());

    // Each child window sits on its placeholder.
    EXPECT_EQ(composite->GetHwnd(), GetParent(red->GetHwnd()));
    const RECT redBox = InParent(red->GetHwnd()), blueBox = InParent(blue->GetHwnd());
    EXPECT_EQ((std::vector<LONG>{50, 60, 170, 150}),
              (std::vector<LONG>{redBox.left, redBox.top, redBox.right, redBox.bottom}));
    EXPECT_EQ((std::vector<LONG>{220, 60, 350, 160}),
              (std::vector<LONG>{blueBox.left, blueBox.top, blueBox.right, blueBox.bottom}));

    // And each child's page shows inside it, the composite's own page around them.
    RedrawWindow(composite->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    HWND frame = composite->GetHwnd();
    EXPECT_EQ(kRed, PixelOf(frame, 55, 65));
    EXPECT_EQ(kRed, PixelOf(frame, 165, 145));
    EXPECT_EQ(kBlue, PixelOf(frame, 225, 65));
    EXPECT_EQ(kBlue, PixelOf(frame, 345, 155));
    EXPECT_EQ(kFrameGrey, PixelOf(frame, 20, 20));
    EXPECT_EQ(kFrameGrey, PixelOf(frame, 195, 100));  // between the two
    EXPECT_EQ(kFrameGrey, PixelOf(frame, 100, 200));  // below them
    EXPECT_EQ(1, red->shows);
    EXPECT_EQ(1, blue->shows);
}

TEST_F(CompositeEngineTest, ShowViewFromAWorkerShowsTheChildOnlyWhenThePostedCallRuns)
{
    auto composite = MakeComposite();
    auto red = MakeChild(L"red.htm");
    composite->AddView(1, red);
    // Added children start hidden: the engine hides the window it got for the collapsed widget.
    ASSERT_TRUE(PumpUntil([&] { return !Shown(red->GetHwnd()); }, kShowTimeoutMs));

    std::thread worker([&] { composite->ShowView(red); });
    worker.join();
    EXPECT_EQ(0, red->shows);
    EXPECT_FALSE(Shown(red->GetHwnd()));
    EXPECT_EQ(1u, composite->GetPendingCount());

    ASSERT_TRUE(PumpUntil([&] { return Shown(red->GetHwnd()); }, kShowTimeoutMs));
    EXPECT_EQ(1, red->shows);
    const RECT box = InParent(red->GetHwnd());
    EXPECT_EQ(50, box.left);
    EXPECT_EQ(60, box.top);
    RedrawWindow(composite->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    EXPECT_EQ(kRed, PixelOf(composite->GetHwnd(), 100, 100));

    // Hidden again the same way.
    std::thread hider([&] { composite->HideView(red); });
    hider.join();
    EXPECT_TRUE(Shown(red->GetHwnd()));
    ASSERT_TRUE(PumpUntil([&] { return !Shown(red->GetHwnd()); }, kShowTimeoutMs));
    EXPECT_EQ(1, red->hides);
}

TEST_F(CompositeEngineTest, RemoveViewKeepsTheChildUntilTheEngineReportsItsWindowDestroyed)
{
    Embedded embedded = EmbedTwo();
    auto composite = embedded.composite;
    auto blue = embedded.blue;
    auto red = std::move(embedded.red);
    NoticeRecorder recorder(*composite);
    boost::weak_ptr<ChildView> watch = red;
    recorder.check = [&watch] { return !watch.expired(); };
    HWND redWindow = red->GetHwnd();
    composite->RemoveView(red);
    red.reset();
    EXPECT_FALSE(watch.expired());  // the composite holds it
    EXPECT_TRUE(IsWindow(redWindow));

    ASSERT_TRUE(PumpUntil([&] { return watch.expired(); }, kShowTimeoutMs));
    const auto destroyed = recorder.Of(ENGINE_DESTROY_CONTROL);
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_EQ(redWindow, destroyed[0].control);
    EXPECT_TRUE(destroyed[0].checkBefore);  // alive until that notification named its window
    EXPECT_FALSE(IsWindow(redWindow));
    EXPECT_EQ(2, data.loop->count);  // the composite and the other child
    EXPECT_TRUE(Shown(blue->GetHwnd()));
    EXPECT_EQ(composite->GetHwnd(), GetParent(blue->GetHwnd()));
}

TEST_F(CompositeEngineTest, AChildRemovedAndAddedAgainBeforeTheNextUpdateKeepsItsNewWidget)
{
    Embedded embedded = EmbedTwo();
    auto composite = embedded.composite;
    auto red = embedded.red;
    NoticeRecorder recorder(*composite);
    // No update of the page between the two: the old widget's window is reported destroyed after the new
    // widget is in the page.
    composite->RemoveView(red);
    composite->AddView(1, red);
    composite->ShowView(red);

    ASSERT_TRUE(PumpUntil([&] { return !recorder.Of(ENGINE_CREATE_CONTROL).empty(); }, kShowTimeoutMs))
        << "the engine never asked for the new widget's window";
    const auto destroyed = recorder.Of(ENGINE_DESTROY_CONTROL);
    ASSERT_EQ(1u, destroyed.size());
    EXPECT_EQ(red->GetHwnd(), destroyed[0].control);
    const auto asked = recorder.Of(ENGINE_CREATE_CONTROL);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(red->GetHwnd(), asked[0].control);

    ASSERT_TRUE(PumpUntil([&] { return Shown(red->GetHwnd()); }, kShowTimeoutMs));
    const RECT box = InParent(red->GetHwnd());
    EXPECT_EQ(50, box.left);
    EXPECT_EQ(60, box.top);
    EXPECT_EQ(2, red->shows);
    EXPECT_EQ(1, red->hides);
}

TEST_F(CompositeEngineTest, RemovesAndAddsOfAChildInAnyOrderLeaveItHiddenOncePerRemovalAndReleasedWhenItsHostLetsGo)
{
    // The steps on the red child, in holder 1: R removes it, A adds it and shows it, U is an update of the
    // page (the engine takes and reports windows then; there is none between other steps). A child in
    // the page at the end is removed once more. Then the host lets it go.
    struct Case
    {
        bool placedFirst;  // embedded and shown first (the engine has its window), else never added
        const char* steps;
    };
    const Case cases[] = {
        {true, "RA"},    {true, "RR"},    {true, "RAR"},   {true, "RARR"}, {true, "RARA"},   {true, "RARAR"},
        {true, "RARUR"}, {true, "RURAR"}, {true, "RUARA"}, {true, "RAUR"}, {true, "RAURAR"}, {false, "AR"},
        {false, "ARR"},  {false, "ARA"},  {false, "ARAR"}, {false, "AUR"}, {false, "ARUA"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.placedFirst ? "embedded first, then " : "never added, then ") + c.steps);
        boost::shared_ptr<Composite> composite;
        boost::shared_ptr<ChildView> red, blue;
        if (c.placedFirst)
        {
            Embedded embedded = EmbedTwo();
            composite = embedded.composite;
            red = embedded.red;
            blue = embedded.blue;
        }
        else
        {
            composite = MakeComposite();
            red = MakeChild(L"red.htm");
        }
        HWND redWindow = red->GetHwnd();
        bool inPage = c.placedFirst;
        int removals = 0;  // of the child while in the page
        const auto remove = [&] {
            removals += inPage ? 1 : 0;
            inPage = false;
            composite->RemoveView(red);
        };
        for (const char* step = c.steps; *step; ++step)
        {
            if (*step == 'R')
                remove();
            else if (*step == 'A')
            {
                composite->AddView(1, red);
                composite->ShowView(red);
                inPage = true;
            }
            else
                EngineUpdateWindow(composite->GetHwnd());
        }
        if (inPage)
        {
            // The live widget shows the child, on its box.
            ASSERT_TRUE(PumpUntil([&] { return Shown(redWindow); }, kShowTimeoutMs)) << "the child is not shown";
            const RECT box = InParent(redWindow);
            EXPECT_EQ((std::vector<LONG>{50, 60, 170, 150}),
                      (std::vector<LONG>{box.left, box.top, box.right, box.bottom}));
            remove();
        }
        EngineUpdateWindow(composite->GetHwnd());
        PumpMessages();
        EXPECT_EQ(removals, red->hides);
        EXPECT_FALSE(Shown(redWindow)) << "the removed child's window still shows";

        boost::weak_ptr<ChildView> watch = red;
        red.reset();
        EXPECT_TRUE(PumpUntil([&] { return watch.expired(); }, kShowTimeoutMs))
            << "the child was not released after its host let it go";
        EXPECT_FALSE(IsWindow(redWindow));
        if (blue)
        {
            EXPECT_TRUE(Shown(blue->GetHwnd()));
        }
    }
}

TEST_F(CompositeEngineTest, AChildWhoseWidgetWentWithAReplacedPageIsReleasedWhenRemoved)
{
    Embedded embedded = EmbedTwo();
    auto composite = embedded.composite;
    auto red = std::move(embedded.red);
    NoticeRecorder recorder(*composite);
    HWND redWindow = red->GetHwnd();
    // The page loaded again: the engine reports the widgets' windows destroyed.
    EngineLoadHtml(composite->GetHwnd(), reinterpret_cast<const BYTE*>(kFramePage), UINT(sizeof(kFramePage) - 1), L"/");
    ASSERT_TRUE(PumpUntil([&] { return recorder.Of(ENGINE_DESTROY_CONTROL).size() == 2; }, kShowTimeoutMs))
        << "the engine did not report the windows of the replaced page's widgets";
    EXPECT_FALSE(Shown(redWindow));

    composite->RemoveView(red);
    EXPECT_EQ(1, red->hides);
    boost::weak_ptr<ChildView> watch = red;
    red.reset();
    EXPECT_TRUE(PumpUntil([&] { return watch.expired(); }, kShowTimeoutMs))
        << "the child was not released after its host let it go";
    EXPECT_FALSE(IsWindow(redWindow));
}

TEST_F(CompositeEngineTest, WindowAndGdiObjectCountsComeBackAfterTheCompositeGoes)
{
    // One full round first: what the engine keeps for the process (fonts, measuring caches) is made then.
    const auto round = [this] {
        Embedded embedded = EmbedTwo();
        RedrawWindow(embedded.composite->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        embedded.composite->RemoveView(embedded.blue);
        embedded.blue.reset();
        PumpMessages();
        const GuiObjectCounts during = CountGuiObjects();
        embedded.composite.reset();
        embedded.red.reset();
        PumpMessages();
        return during;
    };
    round();
    const GuiObjectCounts start = CountGuiObjects();
    const GuiObjectCounts during = round();
    const GuiObjectCounts end = CountGuiObjects();
    std::printf("windows and GDI objects: start %lu, %lu; with the composite and a child %lu, %lu; end %lu, %lu "
                "(%s)\n",
                static_cast<unsigned long>(start.user), static_cast<unsigned long>(start.gdi),
                static_cast<unsigned long>(during.user), static_cast<unsigned long>(during.gdi),
                static_cast<unsigned long>(end.user), static_cast<unsigned long>(end.gdi),
                start.fromGetGuiResources ? "GetGuiResources" : "counted: Wine's GetGuiResources is a stub");
    EXPECT_GT(during.user, start.user);
    EXPECT_EQ(start.user, end.user);
    EXPECT_EQ(start.gdi, end.gdi);
}

}  // namespace
