// Layout of small pages with fixed text metrics (each character is half the font size wide; ascent 80%
// and descent 20% of the size; "normal" line height is the font size plus an eighth).
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/platform/platform.h"
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

#include <algorithm>

using html_engine_test::TestPage;

namespace {

// Served as /styles/main.css. The bar is 118px high and the centre 700px wide, so the centre
// starts at y 1 + 118 = 119 and its auto margins leave (880 - 700) / 2 = 90px on each side. The
// 14px body font makes each character 7px wide.
const char kMainPageCss[] =
    "html, body { margin: 0; padding: 0 } body { font-family: Arial; font-size: 14px }"
    "p, h2 { margin: 0 }"
    ".main-container { position: relative; width: 880px; height: 579px; border: 1px solid #0072c6 }"
    ".top { height: 118px; flow: horizontal }"
    ".logo { width: 207px; height: 67px; margin-left: 70px; margin-top: 26px }"
    ".top-text { width: 215px; margin-left: 305px; margin-top: 30px; text-align: right; font-size: 20px; line-height: "
    "20px }"
    ".sys-buttons { width: 0; height: 0 }"
    "button.close-btn { position: absolute; top: 7px; right: 7px; width: 21px; height: 21px; padding: 0; border: none }"
    ".center { width: 700px; height: 422px; margin-left: auto; margin-right: auto }"
    ".remove-list { height: 100px; margin-top: 20px; overflow-y: auto }"
    ".remove-list p { line-height: 20px }"
    "p.path { white-space: nowrap; overflow: hidden; text-overflow: ellipsis }";

// The relative href is resolved against Load's default base "/", which is why the fixture keys the
// sheet as /styles/main.css. The close button sits in a zero-sized wrapper, so only its absolute
// offsets place it.
const char kMainPage[] = "<html><head><link rel=stylesheet href=styles/main.css></head><body>"
                         "<div class=main-container><div class=top><div class=logo></div>"
                         "<div class=top-text><p id=title>Velk PDF Removal Tool</p></div>"
                         "<div class=sys-buttons><button class=close-btn></button></div></div>"
                         "<div class=center><div class=remove-list></div></div></div></body></html>";

// An element's outer box as position and size, so one EXPECT_EQ compares all four values. The
// operators below let gtest compare boxes and print them.
struct Box
{
    LONG x, y, w, h;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets a failing EXPECT_EQ print both boxes as {x,y,w,h}.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "{" << b.x << "," << b.y << "," << b.w << "," << b.h << "}";
}

// Asks the engine for the element's location and turns the right and bottom edges into a width and
// height. In these tests, unqualified BoxOf means this helper; html_engine::BoxOf is the engine's
// layout box.
Box BoxOf(TestPage& page, const char* selector)
{
    RECT r = page.Location(page.Find(selector));
    return Box{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// Reads the element handle as the engine's node pointer, so a test can inspect that node's layout
// box (runs, scroll state, padding) through html_engine::BoxOf.
html_engine::Node* NodeOf(HELEMENT e)
{
    return reinterpret_cast<html_engine::Node*>(e);
}

// Serves the stylesheet and loads the page before each test. The file has to be in the map before
// Load, because the engine asks for the linked sheet while it loads.
class MainPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.files[L"/styles/main.css"] = kMainPageCss;
        page.Load(kMainPage);
    }
    TestPage page;
};

// The widest content is the container: 880px plus 1px of border on each side. Laid out at that
// width, its 579px height plus the two borders gives 581.
TEST_F(MainPage, MinimumContentSizeIsTheContainerWithItsBorder)
{
    EXPECT_EQ(EngineMinContentWidth(page.Window()), 882);
    EXPECT_EQ(EngineMinContentHeight(page.Window(), 882), 581);
}

TEST_F(MainPage, BoxesOfTheBarsAndTheCentre)
{
    // Laying out at the container's width puts every box in place before any location is read.
    EngineMinContentHeight(page.Window(), 882);
    struct Expect
    {
        const char* selector;
        Box box;
    } expected[] = {
        {".main-container", {0, 0, 882, 581}},
        {".top", {1, 1, 880, 118}},
        {".logo", {71, 27, 207, 67}},                   // margins 70 / 26 inside the bar
        {".top-text", {583, 31, 215, 20}},              // after the logo: 70 + 207 + 305
        {".close-btn", {1 + 880 - 7 - 21, 8, 21, 21}},  // absolute: 7 from the container's top and right
        {".center", {1 + 90, 119, 700, 422}},           // auto margins centre it
        {".remove-list", {91, 139, 700, 100}},
    };
    // The selector goes into each failure message, so a mismatch names its element.
    for (const auto& e : expected)
        EXPECT_EQ(BoxOf(page, e.selector), e.box) << e.selector;
}

TEST_F(MainPage, RightAlignedTitleAndEllipsis)
{
    // The right-aligned title fits in one run, because its 210px is less than the 215px box and
    // nothing wraps.
    EngineMinContentHeight(page.Window(), 882);
    const auto& runs = html_engine::BoxOf(NodeOf(page.Find("#title"))).runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text(), L"Velk PDF Removal Tool");
    EXPECT_EQ(runs[0].rect.right(), 798);  // the right edge of .top-text (583 + 215)
    EXPECT_EQ(runs[0].rect.w, 210);        // 21 characters of 10 px

    // A long path line is cut to the list's width with an ellipsis.
    std::string line = "<p class=path>" + std::string(200, 'x') + "</p>";
    // At 14px each x is 7px wide, so 200 of them make 1400px, twice the list's 700px. The nowrap,
    // hidden and ellipsis style of p.path must cut the line.
    EngineSetElementHtml(page.Find(".remove-list"), reinterpret_cast<const BYTE*>(line.data()),
                         static_cast<UINT>(line.size()), ENGINE_SIH_APPEND_AFTER_LAST);
    // Appending does not lay out, so layout runs again before the new paragraph's runs are read.
    EngineMinContentHeight(page.Window(), 882);
    const auto& cut = html_engine::BoxOf(NodeOf(page.Find("p.path"))).runs;
    ASSERT_EQ(cut.size(), 1u);
    // U+2026 is the horizontal ellipsis. The cut run must end with it and fill the list's width to
    // within 10px.
    EXPECT_EQ(cut[0].Text().back(), wchar_t(0x2026));
    EXPECT_LE(cut[0].rect.w, 700);
    EXPECT_GT(cut[0].rect.w, 690);
}

TEST_F(MainPage, ScrollContainerKeepsItsHeightAndScrolls)
{
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "<p class=path>line</p>";
    HELEMENT list = page.Find(".remove-list");
    // Replacing the content instead of appending leaves exactly these 20 paragraphs in the list.
    EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(lines.data()), static_cast<UINT>(lines.size()),
                         ENGINE_SIH_REPLACE_CONTENT);
    EngineMinContentHeight(page.Window(), 882);
    EXPECT_EQ(BoxOf(page, ".remove-list").h, 100);
    auto* node = NodeOf(list);
    // The box keeps its 100px and scrolls, while contentHeight counts the full 20 × 20.
    EXPECT_TRUE(html_engine::BoxOf(node).scrolls);
    EXPECT_EQ(html_engine::BoxOf(node).contentHeight, 400);
    auto state = html_engine::FindWindowState(page.Window());
    // Asking for 1000px scrolls as far as it can go: 400 - 100 = 300.
    state->document->SetScroll(node, 1000);
    EXPECT_EQ(html_engine::BoxOf(node).scrollY, 300);  // clamped to content - viewport
    HELEMENT last = page.FindAll("p.path").back();
    // No layout call follows SetScroll, and the locations already move up by the offset. The first
    // line starts at 139 - 300 = -161 and the twentieth at 139 + 380 - 300 = 219.
    EXPECT_EQ(BoxOf(page, "p.path").y, 139 - 300);
    RECT r = page.Location(last);
    EXPECT_EQ(r.top, 139 + 19 * 20 - 300);
}

TEST(Layout, BlockBoxModel)
{
    TestPage page;
    page.files[L"/s.css"] = "body { margin: 0; font-size: 10px } #o { margin: 5px 10px; padding: 3px; border: 2px "
                            "solid black; width: 100px }"
                            "#i { height: 20px; margin-top: 4px } #m { min-height: 50px }";
    page.Load("<link rel=stylesheet href=s.css><div id=o><div id=i></div></div><div id=m></div>");
    // With a body margin of 0, the layout width is the 300px passed here, and #m fills it.
    EngineMinContentHeight(page.Window(), 300);
    EXPECT_EQ(BoxOf(page, "#o"), (Box{10, 5, 110, 34}));  // 100 + 2*3 + 2*2 wide; 4 + 20 + 6 + 4 high
    // #i sits inside #o's margin, border and padding: x is 10 + 2 + 3 = 15 and y is 5 + 2 + 3 + 4
    // = 14. Its 4px top margin counts inside #o, as #o's 34px height shows.
    EXPECT_EQ(BoxOf(page, "#i"), (Box{15, 14, 100, 20}));
    // #m comes after #o's 5px bottom margin (5 + 34 + 5 = 44). Its empty content takes the 50px
    // min-height.
    EXPECT_EQ(BoxOf(page, "#m"), (Box{0, 44, 300, 50}));
}

TEST(Layout, AnElementOutOfFlowWithoutOffsetsStaysWhereItsFlowPutIt)
{
    // Inside an inline-block, which is laid out before it is moved onto its line: the element moves with it,
    // and stays at the start of the inline content it was met in.
    TestPage page;
    page.files[L"/s.css"] = "html { font-size: 10px } body, p { margin: 0 }"
                            "#atom { display: inline-block; width: 30px } #out { position: absolute; width: 5px; "
                            "height: 5px }";
    // At 10px each character is 5px wide, so "aaaa " takes 25px before the 30px inline-block.
    page.Load("<link rel=stylesheet href=s.css><p>aaaa <span id=atom>bb<b id=out></b></span></p>");
    EngineMinContentHeight(page.Window(), 300);
    const Box atom = BoxOf(page, "#atom");
    EXPECT_EQ(atom.x, 25);  // after "aaaa "
    EXPECT_EQ(BoxOf(page, "#out"), (Box{atom.x, atom.y, 5, 5}));
}

TEST(Layout, TextWrapsAtSpacesAndBreaks)
{
    TestPage page;
    page.files[L"/s.css"] = "html { font-size: 10px } p { margin: 0; width: 50px }";
    // Words of 4 characters are 20px; a space is 5px.
    page.Load("<link rel=stylesheet href=s.css><p id=a>aaaa bbbb cccc</p><p id=b>aa<br>bb</p><p id=c>x <span "
              "id=s>yy</span></p>");
    // The 50px width holds "aaaa bbbb" (9 × 5 = 45px) but not with " cccc" added (70px), so the
    // third word wraps.
    EngineMinContentHeight(page.Window(), 300);
    const auto& runs = html_engine::BoxOf(NodeOf(page.Find("#a"))).runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text(), L"aaaa bbbb");
    EXPECT_EQ(runs[1].Text(), L"cccc");
    // Lines are one normal line height apart: 10px plus an eighth, 11.25px, which is reported as
    // 11. Two such lines give each two-line paragraph its 22px.
    EXPECT_EQ(runs[1].rect.y - runs[0].rect.y, 11);
    EXPECT_EQ(BoxOf(page, "#a").h, 22);
    // #b breaks at the <br> into the same two lines.
    EXPECT_EQ(BoxOf(page, "#b").h, 22);
    EXPECT_EQ(BoxOf(page, "#s").x, 10);  // after "x "
    EXPECT_EQ(BoxOf(page, "#s").w, 10);
}

TEST(Layout, RunsReadTheirCharactersFromTheTextUnlessLayoutChangedThem)
{
    struct Case
    {
        const char* html;
        std::vector<std::wstring> texts;
        std::vector<bool> pieces;  // the run reads its characters from its text node
    };
    // A run without a source holds its own characters; here that happens when white space is
    // joined or a tab becomes a space. Trimmed ends, line ends under pre, separate elements,
    // entities, wrapping and an ellipsis all leave the run reading from its node.
    const Case cases[] = {
        {"<p id=t>aaaa bbbb</p>", {L"aaaa bbbb"}, {true}},
        {"<p id=t>aaaa   bbbb\ncc</p>", {L"aaaa bbbb cc"}, {false}},  // white space joined
        {"<p id=t style='white-space: nowrap'> C:\\a b\\c.dll </p>", {L"C:\\a b\\c.dll"}, {true}},
        {"<p id=t style='white-space: nowrap'>a\tb</p>", {L"a b"}, {false}},
        {"<p id=t style='white-space: pre'>ab\r\ncd</p>", {L"ab", L"cd"}, {true, true}},
        {"<p id=t>aa<b>bb</b>c&amp;c</p>", {L"aa", L"bb", L"c&c"}, {true, true, true}},
        {"<p id=t style='width: 50px'>aaaa bbbb cccc</p>", {L"aaaa bbbb", L"cccc"}, {true, true}},
        {"<p id=t style='width: 50px; white-space: nowrap; overflow: hidden; text-overflow: "
         "ellipsis'>abcdefghijklmn</p>",
         {L"abcdefghi\x2026"},
         {true}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh page. In the ellipsis case every character, the ellipsis
        // included, is 5px, so nine letters and the ellipsis fill the 50px.
        TestPage page;
        page.files[L"/s.css"] = "html { font-size: 10px } p { margin: 0; width: 300px }";
        page.Load(std::string("<link rel=stylesheet href=s.css>") + c.html);
        EngineMinContentHeight(page.Window(), 400);
        const auto& runs = html_engine::BoxOf(NodeOf(page.Find("#t"))).runs;
        ASSERT_EQ(runs.size(), c.texts.size()) << c.html;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(runs[i].Text(), c.texts[i]) << c.html;
            EXPECT_EQ(runs[i].source != nullptr, c.pieces[i]) << c.html;
        }
    }
}

TEST(Layout, ARunFollowsItsTextNode)
{
    TestPage page;
    page.Load("<p id=t>first words</p>");
    HELEMENT p = page.Find("#t");
    EngineMinContentHeight(page.Window(), 400);
    // 6 is the byte length of "second". Replacing the content drops the old text node, so the next
    // layout must build the run from the new node.
    EngineSetElementHtml(p, reinterpret_cast<const BYTE*>("second"), 6, ENGINE_SIH_REPLACE_CONTENT);
    EngineMinContentHeight(page.Window(), 400);
    const auto& runs = html_engine::BoxOf(NodeOf(p)).runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Text(), L"second");
}

TEST(Layout, VisibilityCollapseTakesNoSpace)
{
    TestPage page;
    page.files[L"/s.css"] = "body { margin: 0 } div { height: 10px }";
    page.Load("<link rel=stylesheet href=s.css><div id=a></div><div id=b></div><div id=c></div>");
    EngineMinContentHeight(page.Window(), 100);
    EXPECT_EQ(BoxOf(page, "#c").y, 20);
    EngineSetStyle(page.Find("#b"), "visibility", L"collapse");
    // With #b collapsed, only #a and #c count: 2 × 10px.
    EXPECT_EQ(EngineMinContentHeight(page.Window(), 100), 20);
    EXPECT_EQ(BoxOf(page, "#c").y, 10);
    // No layout call follows, so the location query itself is expected to see #b back in the flow.
    EngineSetStyle(page.Find("#b"), "visibility", L"visible");
    EXPECT_EQ(BoxOf(page, "#c").y, 20);
}

TEST(Layout, ElementAtPoint)
{
    TestPage page;
    page.files[L"/s.css"] =
        "body { margin: 0 } #a { height: 10px } #b { height: 10px; padding-left: 5px } #c { width: 10px; height: 5px }";
    page.Load("<link rel=stylesheet href=s.css><div id=a></div><div id=b><div id=c></div></div>");
    // The viewport gives the page its 100px width before hit testing.
    html_engine::FindWindowState(page.Window())->document->SetViewport(100, 100);
    struct
    {
        int x, y;
        const wchar_t* id;
    } points[] = {{3, 3, L"a"}, {3, 13, L"b"}, {7, 12, L"c"}, {7, 17, L"b"}};
    for (const auto& p : points)
    {
        HELEMENT hit = nullptr;
        ASSERT_EQ(EngineElementAtPoint(page.Window(), p.x, p.y, &hit), ENGINE_OK);
        const wchar_t* id = nullptr;
        EngineGetAttribute(hit, "id", &id);
        EXPECT_STREQ(id, p.id) << p.x << "," << p.y;
        // Each hit handle carries a reference that the test releases.
        EngineElementRelease(hit);
    }
}

TEST(Layout, AppendingLinesOneByOneLaysOutOnce)
{
    TestPage page;
    page.Load("<div id=list></div>");
    auto* document = html_engine::FindWindowState(page.Window())->document.get();
    EngineMinContentHeight(page.Window(), 500);
    int before = document->LayoutCount();
    HELEMENT list = page.Find("#list");
    for (int i = 0; i < 500; ++i)
    {
        const std::string line = "<p class=path>C:\\Program Files\\Velk\\file" + std::to_string(i) + ".dll</p>";
        EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(line.data()), static_cast<UINT>(line.size()),
                             ENGINE_SIH_APPEND_AFTER_LAST);
    }
    // None of the 500 appends lays out.
    EXPECT_EQ(document->LayoutCount(), before);
    EngineMinContentHeight(page.Window(), 500);
    // The two calls lay out once; the second finds the layout up to date.
    EngineMinContentHeight(page.Window(), 500);
    EXPECT_EQ(document->LayoutCount(), before + 1);
}

}  // namespace

namespace {

TEST(Layout, PaintOnlyStyleChangesKeepTheLayout)
{
    TestPage page;
    page.files[L"/s.css"] =
        "p { color: black } p:hover { color: red; background-color: #eee } p:active { padding-left: 4px }";
    page.Load("<link rel=stylesheet href=s.css><div id=list><p id=a>a</p><p id=b>b</p></div>");
    auto* document = html_engine::FindWindowState(page.Window())->document.get();
    EngineMinContentHeight(page.Window(), 300);
    const int before = document->LayoutCount();
    HELEMENT a = page.Find("#a");
    // Hover changes only colours, so the style is recomputed without a new layout.
    EngineSetElementState(a, ENGINE_STATE_HOVER, 0, TRUE);
    EngineMinContentHeight(page.Window(), 300);
    EXPECT_EQ(page.Style(a, "color"), L"#ff0000");
    EXPECT_EQ(document->LayoutCount(), before);
    EngineSetElementState(a, ENGINE_STATE_ACTIVE, 0, TRUE);  // padding changes the boxes
    EngineMinContentHeight(page.Window(), 300);
    EXPECT_EQ(document->LayoutCount(), before + 1);
    EXPECT_EQ(html_engine::BoxOf(NodeOf(a)).paddingLeft, 4);
}

}  // namespace

namespace {

// What a paint draws: the texts, in order.
class TextRecorder : public html_engine::Painter
{
public:
    std::vector<std::wstring> texts;
    void FillRect(const html_engine::Rect&, html_engine::Color) override {}
    void DrawText(int, int, const html_engine::FontSpec&, html_engine::Color, const wchar_t* text,
                  size_t length) override
    {
        // Builds each string from the pointer and the length, so the recorded text does not depend
        // on a terminator.
        texts.emplace_back(text, length);
    }
    void DrawImage(const html_engine::Image&, const html_engine::Rect&, const html_engine::Rect&) override {}
    void PushClip(const html_engine::Rect&) override {}
    void PopClip() override {}
};

// Names what a point hits: "(none)" when the call fails or hits nothing, and "(no id)" for an
// element without an id, such as one outside the list.
std::wstring IdAt(TestPage& page, int x, int y)
{
    HELEMENT hit = nullptr;
    if (EngineElementAtPoint(page.Window(), x, y, &hit) != ENGINE_OK || !hit)
        return L"(none)";
    const wchar_t* id = nullptr;
    EngineGetAttribute(hit, "id", &id);
    // The id is copied before the handle is released.
    std::wstring result = id ? id : L"(no id)";
    EngineElementRelease(hit);
    return result;
}

// A scrolled list of 1,000 lines 10px high from y 0: a header line that does not clip, path lines that
// do, white space between them, and `extra` at the end of the list.
class LongList : public ::testing::Test
{
protected:
    void Load(const std::string& extra)
    {
        page.files[L"/s.css"] = "html, body { margin: 0; font-size: 8px } p { margin: 0; height: 10px }"
                                "#list { position: relative; width: 200px; height: 100px; overflow-y: auto }"
                                "p.path { white-space: nowrap; overflow: hidden }";
        std::string html = "<link rel=stylesheet href=s.css><div id=list><p id=h>header</p>\n";
        for (int i = 1; i < 1000; ++i)
            html += "<p class=path id=l" + std::to_string(i) + ">line " + std::to_string(i) + "</p>\n";
        page.Load(html + extra + "</div>");
        // The document and the list node are kept for direct layout, scroll and paint calls.
        document = html_engine::FindWindowState(page.Window())->document.get();
        // A 300 × 300 viewport holds the whole 200 × 100 list.
        document->SetViewport(300, 300);
        list = NodeOf(page.Find("#list"));
    }

    // Paints the given area into a recorder and returns the texts drawn, in order.
    std::vector<std::wstring> Painted(const html_engine::Rect& area)
    {
        TextRecorder recorder;
        document->Paint(recorder, area);
        return recorder.texts;
    }

    TestPage page;
    html_engine::Document* document = nullptr;
    html_engine::Node* list = nullptr;
};

TEST_F(LongList, LinesAreFoundByTheirPositionAtEveryScrollOffset)
{
    Load("");
    // Layout is forced directly, because no EngineMinContentHeight call comes first.
    document->EnsureLayout();
    // The plain list is reported stacked. The two tests below, with content outside its line or
    // with overlapping lines, are not.
    EXPECT_TRUE(html_engine::BoxOf(list).stacked);
    struct Case
    {
        int scroll, y;
        const wchar_t* id;
    } cases[] = {
        {0, 0, L"h"},       {0, 5, L"h"},        {0, 10, L"l1"},      {0, 99, L"l9"},
        {5000, 0, L"l500"}, {5000, 57, L"l505"}, {9900, 99, L"l999"}, {9900, 150, L"(no id)"},
    };
    for (const Case& c : cases)
    {
        document->SetScroll(list, c.scroll);
        EXPECT_EQ(IdAt(page, 50, c.y), c.id) << c.scroll << " " << c.y;
    }
    document->SetScroll(list, 5000);
    const std::vector<std::wstring> painted = Painted(html_engine::Rect{0, 20, 300, 30});
    EXPECT_EQ(painted, (std::vector<std::wstring>{L"line 502", L"line 503", L"line 504"}));
    document->SetScroll(list, 0);
    // At scroll 0, the top 10px band holds the header alone.
    EXPECT_EQ(Painted(html_engine::Rect{0, 0, 300, 10}), std::vector<std::wstring>{L"header"});
}

TEST_F(LongList, ContentOutsideItsLineIsStillPaintedAndHit)
{
    // An absolutely placed element of the last line shows at the list's top, over the first lines.
    Load("<p id=last>last<span id=float style='position: absolute; left: 100px; top: 0; width: 50px'>over</span></p>");
    document->EnsureLayout();
    EXPECT_FALSE(html_engine::BoxOf(list).stacked);
    EXPECT_EQ(IdAt(page, 120, 5), L"float");
    EXPECT_EQ(IdAt(page, 50, 15), L"l1");
    const std::vector<std::wstring> painted = Painted(html_engine::Rect{0, 0, 300, 10});
    // Painting the top band draws the span's text, though its paragraph is the last in the list.
    EXPECT_NE(std::find(painted.begin(), painted.end(), L"over"), painted.end());
}

TEST_F(LongList, OverlappingLinesAreFoundOneByOne)
{
    // The last line is pulled up over half of the line before it: the later one is on top.
    Load("<p id=last style='margin-top: -5px'>last</p>");
    document->EnsureLayout();
    EXPECT_FALSE(html_engine::BoxOf(list).stacked);
    document->SetScroll(list, 100000);
    EXPECT_EQ(IdAt(page, 50, 99), L"last");
    // y 92 lies in both lines, and the later line wins.
    EXPECT_EQ(IdAt(page, 50, 92), L"last");
    EXPECT_EQ(IdAt(page, 50, 87), L"l999");
}

}  // namespace
