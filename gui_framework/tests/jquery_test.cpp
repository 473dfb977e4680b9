// Element functions against the real engine: selection and its references, cut and literal selectors,
// fragments (UTF-8 of non-BMP text included), state bits, control values and empty lists.
#include "gui_framework/jquery/jquery.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

// The engine's reference calls are routed through these (linker --wrap of their C++ names), so the test
// can see how many references the element layer holds of each element.
extern "C"
{
    // The original engine functions, reachable under these names because of the linker wrapping.
    INT __real__Z19EngineElementAddRefP16EngineElementTag(HELEMENT element);
    INT __real__Z20EngineElementReleaseP16EngineElementTag(HELEMENT element);
}

namespace {
// Can go negative: the map is cleared mid-test, and releases of references handed over by the
// engine are counted without a matching add.
std::map<HELEMENT, int> g_references;  // added minus released, per handle
}  // namespace

extern "C" INT __wrap__Z19EngineElementAddRefP16EngineElementTag(HELEMENT element)
{
    const INT result = __real__Z19EngineElementAddRefP16EngineElementTag(element);
    // Only an add that returns 0 is counted.
    if (result == 0)
        ++g_references[element];
    return result;
}

extern "C" INT __wrap__Z20EngineElementReleaseP16EngineElementTag(HELEMENT element)
{
    // Every release is counted before the real call, whatever that call returns.
    --g_references[element];
    return __real__Z20EngineElementReleaseP16EngineElementTag(element);
}

namespace {

// A page loaded into a made-up window handle: the engine keys its documents by handle.
class PageTest : public ::testing::Test
{
protected:
    void Load(const std::string& html)
    {
        // Each load gets a new fake handle, 0x10 above the last (the first is 0x6A010); the
        // counter is static, so tests in one process never share a document.
        static ULONG_PTR next = 0x6A000;
        m_host.set_host_window(reinterpret_cast<HWND>(next += 0x10));
        EngineLoadHtml(m_host.host_window(), reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()),
                       L"/");
    }

    std::wstring Text(const std::string& selector)
    {
        ElementList list = m_host.select(selector);
        std::wstring text = list.empty() ? L"<none>" : jquery::text(list);
        // Gives back the references that select took.
        ReleaseElements(list);
        return text;
    }

    size_t Count(const std::string& selector)
    {
        ElementList list = m_host.select(selector);
        const size_t count = list.size();
        ReleaseElements(list);
        return count;
    }

    static std::wstring Style(const htmlayout::dom::element& item, const char* name)
    {
        std::wstring value;
        // The style arrives through the ReceiveText callback; if the callback is never called, the
        // result stays empty.
        EngineGetStyle(item.handle(), name, ReceiveText, &value);
        return value;
    }

    static void CALLBACK ReceiveText(const wchar_t* text, UINT length, LPVOID tag)
    {
        // Copies exactly length characters rather than relying on a terminating null.
        static_cast<std::wstring*>(tag)->assign(text, length);
    }

    static UINT State(const htmlayout::dom::element& item)
    {
        // Stays 0 if the engine fills in nothing.
        UINT bits = 0;
        EngineGetElementState(item.handle(), &bits);
        return bits;
    }

    jquery::host m_host;
};

TEST_F(PageTest, SelectWithoutAPageGivesAnEmptyList)
{
    jquery::host nowhere;
    // A host with no window set, and then one whose handle has no loaded document, both select
    // nothing.
    EXPECT_TRUE(nowhere.select("p").empty());
    nowhere.set_host_window(reinterpret_cast<HWND>(0x6FFF0));
    EXPECT_TRUE(nowhere.select("*").empty());
}

TEST_F(PageTest, SelectedElementsHoldOneReferenceEachUntilReleased)
{
    Load("<body><p class=m>1</p><div><p class=m>2</p></div><p class=m>3</p><p>4</p></body>");
    // Cleared after loading, so only references taken from here on are counted.
    g_references.clear();
    ElementList list = m_host.select(".m");
    ASSERT_EQ(3u, list.size());
    for (const htmlayout::dom::element& item : list)
        EXPECT_EQ(1, g_references[item.handle()]);
    // The text of a list is that of its first element only, "1" here.
    EXPECT_EQ(L"1", jquery::text(list));

    ElementList copy = list;
    // Copying the list takes one more reference per element, so list[1] is at 2.
    EXPECT_EQ(2, g_references[list[1].handle()]);
    ReleaseElements(copy);
    EXPECT_TRUE(copy.empty());
    // ReleaseElements empties the list and also frees its storage.
    EXPECT_EQ(0u, copy.capacity());

    std::map<HELEMENT, int> held = g_references;
    ReleaseElements(list);
    EXPECT_TRUE(list.empty());
    // EXPECT_GE(0, n) checks n <= 0: no reference taken by the element layer is left.
    for (const auto& entry : g_references)
        EXPECT_GE(0, entry.second) << "a reference of the element layer is still held";
}

TEST_F(PageTest, SelectorIsCutAt4095Characters)
{
    Load("<body><p id=one>1</p><p id=two>2</p></body>");
    std::string selector = "#one";
    // "#one" padded with spaces to exactly 4095 characters; the full selector is 4095 + 6 = 4101
    // characters, and the cut drops ", #two".
    selector.resize(4095, ' ');
    const std::string full = selector + ", #two";
    ASSERT_GT(full.size(), 4095u);
    EXPECT_EQ(1u, Count(full)) << "only the first 4095 characters reach the engine";
    EXPECT_EQ(2u, Count("#one, #two"));
    // 5000 'p's are cut to 4095 'p's, a tag name that matches no element.
    std::string huge(5000, 'p');
    EXPECT_EQ(0u, Count(huge));
}

TEST_F(PageTest, PercentSignsArePassedLiterally)
{
    Load("<body><p title=\"50%\">half</p><p title=\"%s%d%n\">fmt</p><p title=\"%25\">enc</p></body>");
    // The percent signs reach the engine unchanged, so each attribute value matches only itself.
    EXPECT_EQ(L"half", Text("[title=\"50%\"]"));
    EXPECT_EQ(L"fmt", Text("[title=\"%s%d%n\"]"));
    EXPECT_EQ(L"enc", Text("[title=\"%25\"]"));

    ElementList list = m_host.select("p");
    ASSERT_EQ(3u, list.size());
    EXPECT_TRUE(MatchesSelector(list[1], "[title=\"%s%d%n\"]"));
    // "50%%" is compared literally and is not collapsed to "50%", so the first paragraph does not
    // match.
    EXPECT_FALSE(MatchesSelector(list[0], "[title=\"50%%\"]"));
    ReleaseElements(list);
}

TEST_F(PageTest, MatchesSelectorTestsTheElementItselfOnly)
{
    Load("<body><div class=box><button id=b>x</button></div></body>");
    ElementList button = m_host.select("#b");
    ASSERT_EQ(1u, button.size());
    // Cleared after selecting, so only what MatchesSelector takes and gives back is counted.
    g_references.clear();
    EXPECT_TRUE(MatchesSelector(button[0], "#b"));
    EXPECT_TRUE(MatchesSelector(button[0], "button"));
    EXPECT_FALSE(MatchesSelector(button[0], ".box")) << "the parent matches, the element does not";
    // The engine hands each found element over with a reference: both were given back.
    EXPECT_EQ(-2, g_references[button[0].handle()]);
    for (const auto& entry : g_references)
        EXPECT_GE(0, entry.second) << "a found element's reference was kept";
    std::string long_selector(3000, ' ');
    long_selector += "#b";
    // 3000 spaces plus "#b" make 3002 characters; the match fails because the selector is cut.
    EXPECT_FALSE(MatchesSelector(button[0], long_selector.c_str())) << "cut inside its buffer";
    ReleaseElements(button);
}

TEST_F(PageTest, AppendAndHtmlPutFragmentsIntoEveryElement)
{
    Load("<body><ul class=l><li>a</li></ul><ul class=l><li>b</li></ul></body>");
    ElementList lists = m_host.select(".l");
    ASSERT_EQ(2u, lists.size());
    // append returns the list it was given, so calls can be chained.
    EXPECT_EQ(&lists, &jquery::append(L"<li>new</li>", lists));
    // The first list now holds its own item plus the new one, 2 in all.
    EXPECT_EQ(2u, Count(".l:first-child li"));
    EXPECT_EQ(4u, Count("li"));
    // In each list the new item comes after the existing ones.
    EXPECT_EQ(2u, Count("li:last-child")) << "after the last child";

    jquery::html(L"<li>only</li>", lists);
    EXPECT_EQ(2u, Count("li"));
    EXPECT_EQ(L"only", jquery::text(lists));

    // An empty fragment removes all content, the same as html with an empty string below.
    jquery::append(L"", lists);  // an empty fragment clears, for append as for html
    EXPECT_EQ(0u, Count("li"));
    EXPECT_EQ(L"", jquery::text(lists));

    jquery::html(L"<li>x</li>", lists);
    jquery::html(L"", lists);
    EXPECT_EQ(0u, Count("li"));
    ReleaseElements(lists);
}

TEST_F(PageTest, NonBmpTextSurvivesTheWayThroughTheEngine)
{
    Load("<body><p id=t>old</p></body>");
    ElementList list = m_host.select("#t");
    // Holds two characters outside the BMP as UTF-16 surrogate pairs, plus BMP characters; it must
    // come back identical after the round trip through the engine.
    const std::wstring text = L"\xD83D\xDE00 \x00E9\x20AC \x65E5\x672C \xD835\xDC00";
    jquery::html(text, list);
    EXPECT_EQ(text, jquery::text(list));
    jquery::html(L"", list);
    jquery::append(L"<b>" + text + L"</b>", list);
    EXPECT_EQ(text, Text("#t b"));
    ReleaseElements(list);
}

TEST_F(PageTest, EnableSetsThenClearsTheDisabledBit)
{
    Load("<body><button class=c>1</button><button class=c>2</button></body>");
    ElementList buttons = m_host.select(".c");
    ASSERT_EQ(2u, buttons.size());
    // 0x80 is the state bit read back here as disabled: enable with 0 sets it on every element,
    // enable with 0x80 clears it.
    jquery::enable(buttons, 0);
    for (const htmlayout::dom::element& item : buttons)
        EXPECT_EQ(0x80u, State(item) & 0x80u) << "0 leaves them disabled";
    jquery::enable(buttons, 0x80);
    for (const htmlayout::dom::element& item : buttons)
        EXPECT_EQ(0u, State(item) & 0x80u) << "0x80 leaves them enabled";
    // Sets the bit on the first button only; the second keeps its cleared state.
    SetElementState(buttons[0], 0x80, 0, true);
    EXPECT_EQ(0x80u, State(buttons[0]) & 0x80u);
    EXPECT_EQ(0u, State(buttons[1]) & 0x80u);
    ReleaseElements(buttons);
}

TEST_F(PageTest, ElementChangesApplyToEveryElement)
{
    Load("<body><p class=p>1</p><p class=p>2</p><div id=target></div><div id=target2></div></body>");
    ElementList paragraphs = m_host.select(".p");

    jquery::attr(paragraphs, "data-x", L"v\x00E9");
    const wchar_t* value = nullptr;
    // The engine fills in a pointer to the attribute's value; null means the attribute is missing.
    EngineGetAttribute(paragraphs[1].handle(), "data-x", &value);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(std::wstring(L"v\x00E9"), value);

    // hide and show work through the visibility style: "collapse" after hide, "visible" after
    // show.
    jquery::hide(paragraphs);
    for (const htmlayout::dom::element& item : paragraphs)
        EXPECT_EQ(L"collapse", Style(item, "visibility"));
    jquery::show(paragraphs);
    for (const htmlayout::dom::element& item : paragraphs)
        EXPECT_EQ(L"visible", Style(item, "visibility"));

    jquery::empty(paragraphs);
    EXPECT_EQ(L"", jquery::text(paragraphs));
    ClearElementText(paragraphs[0]);

    // create makes an element that is not yet in the document, which is why no span is counted
    // until append_to places it.
    ElementList created = jquery::create("span", L"made");
    ASSERT_EQ(1u, created.size());
    EXPECT_EQ(0u, Count("span"));
    ElementList targets = m_host.select("#target");
    jquery::append_to(created, targets);
    EXPECT_EQ(L"made", Text("#target span"));

    // Removed elements leave the document, but their references are still held and are given back
    // below.
    jquery::remove(paragraphs);
    EXPECT_EQ(0u, Count(".p"));
    ReleaseElements(created);
    ReleaseElements(targets);
    ReleaseElements(paragraphs);
}

TEST_F(PageTest, ControlValueIsReadAsItsLowInteger)
{
    Load("<body><select id=product><option value=0>A</option><option value=2 selected>C</option></select>"
         "</body>");
    ElementList product = m_host.select("#product");
    // The selected option's value, 2, is read as an integer.
    EXPECT_EQ(2, GetFirstControlInteger(product));
    EngineValue value = GetControlValue(product[0]);
    EXPECT_EQ(ENGINE_VALUE_INT, value.type);
    // Frees what GetControlValue filled into the value.
    EngineValueClear(&value);
    ReleaseElements(product);
}

TEST_F(PageTest, EmptyListsChangeNothingAndTheFirstElementFunctionsThrow)
{
    Load("<body><p>x</p></body>");
    ElementList none;
    // Every element function leaves an empty list empty and changes nothing; remove and append_to
    // return the list they were given.
    EXPECT_EQ(&none, &jquery::remove(none));
    jquery::empty(none);
    jquery::attr(none, "a", L"b");
    jquery::enable(none, 0x80);
    jquery::show(none);
    jquery::hide(none);
    jquery::append(L"<p>x</p>", none);
    jquery::html(L"<p>x</p>", none);
    EXPECT_TRUE(none.empty());

    ElementList paragraphs = m_host.select("p");
    // With no targets the paragraph is not moved or copied: one paragraph stays in the page.
    EXPECT_EQ(&paragraphs, &jquery::append_to(paragraphs, none));
    EXPECT_EQ(1u, paragraphs.size());
    EXPECT_EQ(1u, Count("p"));
    ReleaseElements(paragraphs);

    // Pass 0 calls jquery::text and pass 1 calls GetFirstControlInteger; both read the first
    // element with a bounds check, so an empty list throws std::out_of_range.
    for (int which = 0; which < 2; ++which)
    {
        try
        {
            if (which == 0)
                jquery::text(none);
            else
                GetFirstControlInteger(none);
            ADD_FAILURE() << "no exception";
        }
        catch (const std::out_of_range& error)
        {
            // The expected text is the message the standard library attaches to a failed checked
            // vector subscript.
            EXPECT_STREQ("invalid vector<T> subscript", error.what());
        }
    }
}

TEST_F(PageTest, TextOfAnElementWithoutTextIsEmpty)
{
    Load("<body><p id=e></p><p id=z>a</p></body>");
    EXPECT_EQ(L"", Text("#e"));
    ElementList list = m_host.select("#e");
    // GetElementText returns nothing for an element with no text, while Text above still gives an
    // empty string.
    EXPECT_FALSE(GetElementText(list[0])) << "no text gives no copy";
    ReleaseElements(list);
}

}  // namespace
