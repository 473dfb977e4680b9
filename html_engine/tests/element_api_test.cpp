// The element API: references, tree changes, attributes, state bits, values, selection and the
// resource requests of a page.
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

using html_engine_test::Request;
using html_engine_test::TestPage;

namespace {

// Counts each call in the int behind tag and returns TRUE on the second call. The selection test
// expects that TRUE to end the walk. The count is never reset, so a third call would return FALSE.
BOOL CALLBACK CountAndStopAt2(HELEMENT, LPVOID tag)
{
    return ++*static_cast<int*>(tag) == 2;
}

// An element that is detached, and that holds a reference of the test's own, outlives its page and
// can still be read and released afterwards.
TEST(ElementReferences, DetachedElementLivesWhileReferenced)
{
    HELEMENT p = nullptr;
    {
        TestPage page;
        page.Load("<div id=list><p id=p>text</p></div>");
        HELEMENT found = page.Find("#p");
        // This reference is the only thing keeping the element alive once the page is destroyed at
        // the closing brace. It is dropped at the end of the test.
        ASSERT_EQ(EngineElementAddRef(found), 0);
        p = found;
        EXPECT_EQ(EngineDetachElement(p), ENGINE_OK);
        EXPECT_TRUE(page.FindAll("#p").empty());
        // The parent is seeded with a non-null value so that the check below proves the call wrote
        // nullptr for a detached element, rather than leaving the variable untouched.
        HELEMENT parent = reinterpret_cast<HELEMENT>(1);
        EXPECT_EQ(EngineGetParentElement(p, &parent), ENGINE_OK);
        EXPECT_EQ(parent, nullptr);
    }  // the page and its window state are gone; the element is still ours
    // A new TestPage is made only to reach its Text helper. The element belongs to no page at this
    // point.
    EXPECT_EQ(TestPage().Text(p), L"text");
    EXPECT_EQ(EngineElementRelease(p), ENGINE_OK);
    // A null handle is refused with an error code rather than counted.
    EXPECT_EQ(EngineElementAddRef(nullptr), ENGINE_INVALID_HANDLE);
}

TEST(ElementReferences, CreatedElementIsHandedOverAndInsertedByIndex)
{
    TestPage page;
    page.Load("<div id=list><p>a</p><p>b</p></div>");
    HELEMENT list = page.Find("#list");
    HELEMENT widget = nullptr;
    // The created element belongs to the test until it is released at the end. Inserting it does
    // not hand over the test's reference.
    ASSERT_EQ(EngineCreateElement("widget", L"", &widget), ENGINE_OK);
    EngineSetAttribute(widget, "guid", L"uuid-1");
    ASSERT_EQ(EngineInsertElement(widget, list, 1), ENGINE_OK);
    HELEMENT made = nullptr;
    ASSERT_EQ(EngineCreateElement("span", L"end", &made), ENGINE_OK);
    // An index far past the child count appends the element. The expected HTML shows the span
    // last, after the two p elements and the widget.
    ASSERT_EQ(EngineInsertElement(made, list, 0x7FFFFFFF), ENGINE_OK);
    EXPECT_EQ(page.Html(list), L"<p>a</p><widget guid=\"uuid-1\"></widget><p>b</p><span>end</span>");
    UINT count = 0;
    EngineGetChildrenCount(list, &count);
    EXPECT_EQ(count, 4u);
    HELEMENT second = nullptr;
    // The handle returned compares equal to the one from EngineCreateElement, so one node gives
    // one handle. It is a counted reference and is released below.
    ASSERT_EQ(EngineGetNthChild(list, 1, &second), ENGINE_OK);
    EXPECT_EQ(second, widget);
    const char* tag = nullptr;
    EngineGetElementTag(second, &tag);
    EXPECT_STREQ(tag, "widget");
    EngineElementRelease(second);
    // The attribute was set while the widget was still outside the page, yet it is found by
    // selector after the insert.
    EXPECT_EQ(page.FindAll("[guid=\"uuid-1\"]").size(), 1u);
    EngineElementRelease(widget);
    EngineElementRelease(made);
}

TEST(ElementReferences, ChildrenKeepTheirOrderThroughInsertsMovesAndDetaches)
{
    TestPage page;
    page.Load("<div id=list></div><div id=other><i>o</i></div>");
    HELEMENT list = page.Find("#list");
    std::vector<HELEMENT> made;
    for (const wchar_t* text : {L"a", L"b", L"c", L"d", L"e"})
    {
        HELEMENT e = nullptr;
        ASSERT_EQ(EngineCreateElement("b", text, &e), ENGINE_OK);
        made.push_back(e);
    }
    // Each step moves one element and gives the whole inner HTML of the list after it. Order and
    // identity are checked together this way.
    struct Step
    {
        int element;  // index into made; -1: the other div's child
        int index;    // insert at; -1: detach
        const wchar_t* html;
    };
    // The index counts positions in the list as it stands before the element is removed. Example:
    // the list is b c e a d, and b moves to index 4. That puts b before d, giving c e a b d, not c
    // e a d b. The row with -1 moves the other div's i into the list, which empties that div.
    const Step steps[] = {
        {0, 0, L"<b>a</b>"},
        {1, 0, L"<b>b</b><b>a</b>"},
        {2, 1, L"<b>b</b><b>c</b><b>a</b>"},
        {3, 3, L"<b>b</b><b>c</b><b>a</b><b>d</b>"},
        {4, 2, L"<b>b</b><b>c</b><b>e</b><b>a</b><b>d</b>"},
        {1, 4, L"<b>c</b><b>e</b><b>a</b><b>b</b><b>d</b>"},  // moved within the list
        {4, -1, L"<b>c</b><b>a</b><b>b</b><b>d</b>"},
        {-1, 0, L"<i>o</i><b>c</b><b>a</b><b>b</b><b>d</b>"},  // taken from the other div
        {0, -1, L"<i>o</i><b>c</b><b>b</b><b>d</b>"},
    };
    for (const Step& step : steps)
    {
        // The i is looked up again on each pass because it is only used once, in the row that
        // takes it from the other div.
        HELEMENT e = step.element < 0 ? page.Find("#other > i") : made[size_t(step.element)];
        if (step.index < 0)
            EXPECT_EQ(EngineDetachElement(e), ENGINE_OK);
        else
            EXPECT_EQ(EngineInsertElement(e, list, UINT(step.index)), ENGINE_OK);
        EXPECT_EQ(page.Html(list), step.html);
    }
    EXPECT_EQ(page.Html(page.Find("#other")), L"");
    // 8 is the byte length of the markup without a terminator. Replacing the content also drops
    // the i taken from the other div. The made handles stay valid for release below because the
    // test still holds their references.
    EngineSetElementHtml(list, reinterpret_cast<const BYTE*>("<u>x</u>"), 8, ENGINE_SIH_REPLACE_CONTENT);
    EXPECT_EQ(page.Html(list), L"<u>x</u>");
    for (HELEMENT e : made)
        EngineElementRelease(e);
}

TEST(ElementAttributes, AbsentAndEmptyDiffer)
{
    TestPage page;
    page.Load("<div id=a caption-area></div>");
    HELEMENT a = page.Find("#a");
    // The value is seeded with a non-empty string so that reading an empty string proves the call
    // wrote one.
    const wchar_t* value = L"x";
    // An attribute written without a value reads as an empty string, not as nullptr. Only an
    // absent attribute gives nullptr, as the next read shows.
    EngineGetAttribute(a, "caption-area", &value);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, L"");
    EngineGetAttribute(a, "localize", &value);
    EXPECT_EQ(value, nullptr);
    // Attribute names are matched without case. It is written as Title and read as title.
    EngineSetAttribute(a, "Title", L"t");
    EngineGetAttribute(a, "title", &value);
    EXPECT_STREQ(value, L"t");
    // A null value removes the attribute. Afterwards, matching with a depth of 1 checks only the
    // element itself, and [caption-area] no longer matches it.
    EngineSetAttribute(a, "caption-area", nullptr);
    EngineGetAttribute(a, "caption-area", &value);
    EXPECT_EQ(value, nullptr);
    HELEMENT found = reinterpret_cast<HELEMENT>(1);
    EXPECT_EQ(EngineMatchSelector(a, "[caption-area]", 1, &found), ENGINE_OK);
    EXPECT_EQ(found, nullptr);
}

TEST(ElementState, SetFirstThenClearAndDisabledAncestors)
{
    TestPage page;
    page.Load("<div id=box><button id=b>x</button></div>");
    HELEMENT b = page.Find("#b");
    HELEMENT box = page.Find("#box");
    UINT bits = 0;
    // The second argument gives the bits to set and the third the bits to clear. When one bit is
    // both set and cleared, the result is clear, so clearing is applied after setting.
    EngineSetElementState(b, ENGINE_STATE_DISABLED, 0, TRUE);  // disable
    EngineGetElementState(b, &bits);
    EXPECT_EQ(bits, unsigned(ENGINE_STATE_DISABLED));
    EXPECT_EQ(page.FindAll(":disabled").size(), 1u);
    EngineSetElementState(b, ENGINE_STATE_DISABLED, ENGINE_STATE_DISABLED, TRUE);  // enable
    EngineGetElementState(b, &bits);
    EXPECT_EQ(bits, 0u);
    // Disabling the box is enough for its button to match :disabled and not :enabled, even though
    // the button's own bits were just cleared.
    EngineSetElementState(box, ENGINE_STATE_DISABLED, 0, FALSE);
    EXPECT_EQ(page.FindAll("button:disabled").size(), 1u);
    EXPECT_EQ(page.FindAll("button:enabled").size(), 0u);
}

TEST(ElementValues, SelectAndStateLine)
{
    TestPage page;
    page.Load("<select id=product><option value=0>A</option><option value=1>B</option>"
              "<option value=2>C</option></select><p id=state></p>");
    HELEMENT select = page.Find("#product");
    EngineValue v{};
    ASSERT_EQ(EngineGetValue(select, &v), ENGINE_OK);
    EXPECT_EQ(v.type, unsigned(ENGINE_VALUE_INT));
    // The int lives in the low 32 bits of data. With no option marked selected, the value is that
    // of the first option, here 0.
    EXPECT_EQ(static_cast<int>(v.data & 0xFFFFFFFF), 0);  // none selected: the first option
    // Setting 2 selects the option whose value attribute is 2. The later read returns that value.
    EngineValueIntDataSet(&v, 2, ENGINE_VALUE_INT, 0);
    ASSERT_EQ(EngineSetValue(select, &v), ENGINE_OK);
    // Each value is cleared before it is reused, so anything it owns is let go first.
    EngineValueClear(&v);
    EngineGetValue(select, &v);
    EXPECT_EQ(static_cast<int>(v.data & 0xFFFFFFFF), 2);
    EngineValueClear(&v);

    HELEMENT state = page.Find("#state");
    // 12 is the character count of the string. Setting a string value on a p element replaces its
    // text.
    EngineValueStringDataSet(&v, L"Searching...", 12, 0);
    EXPECT_EQ(EngineSetValue(state, &v), ENGINE_OK);
    EngineValueClear(&v);
    EXPECT_EQ(page.Text(state), L"Searching...");
    EngineGetValue(state, &v);
    const wchar_t* text = nullptr;
    UINT length = 0;
    // The string is read back as a pointer and a length, and the comparison builds it from both.
    EngineValueStringData(&v, &text, &length);
    EXPECT_EQ(std::wstring(text, length), L"Searching...");
    EngineValueClear(&v);
}

TEST(ElementValues, SelectHonoursTheSelectedAttribute)
{
    TestPage page;
    // The option elements are left unclosed here. The parser closes each one at the next option,
    // and the selected attribute overrides the first-option default.
    page.Load("<select id=s><option value=5>A<option value=7 selected>B</select>");
    EngineValue v{};
    EngineGetValue(page.Find("#s"), &v);
    EXPECT_EQ(static_cast<int>(v.data & 0xFFFFFFFF), 7);
}

TEST(Values, MapsStringsAndCopies)
{
    EngineValue map{}, key{}, value{}, copy{};
    EngineValueStringDataSet(&key, L"locale", 6, 0);
    EngineValueStringDataSet(&value, L"ja", 2, 0);
    // A zero-initialised value becomes a map when the first key is set, and the call returns 0.
    EXPECT_EQ(EngineValueSetValueToKey(&map, &key, &value), 0u);
    EngineValueStringDataSet(&value, L"en", 2, 0);
    // Setting the same key again replaces its value, so the count stays at 1.
    EngineValueSetValueToKey(&map, &key, &value);  // same key: replaced
    INT count = 0;
    EngineValueElementsCount(&map, &count);
    EXPECT_EQ(count, 1);
    // The copy stays readable after the source is cleared. The value read from it afterwards is
    // still the replaced en.
    EngineValueCopy(&copy, &map);
    EngineValueClear(&map);
    EngineValue k{}, val{};
    ASSERT_EQ(EngineValueNthKeyValue(&copy, 0, &k, &val), 0u);
    const wchar_t* text = nullptr;
    UINT length = 0;
    EngineValueStringData(&val, &text, &length);
    EXPECT_EQ(std::wstring(text, length), L"en");
    INT i = 0;
    // Reading a string value as an int fails with a nonzero result.
    EXPECT_NE(EngineValueIntData(&val, &i), 0u);
    for (EngineValue* x : {&copy, &key, &value, &k, &val})
        EngineValueClear(x);
    // Clearing resets both the type and the data to zero.
    EXPECT_EQ(copy.type, 0u);
    EXPECT_EQ(copy.data, 0u);
}

TEST(Selection, DocumentOrderAndStopOnTrue)
{
    TestPage page;
    page.Load("<div class=x id=1><p class=x id=2></p></div><p class=x id=3></p>");
    // Matches come in document order. The outer div comes first, then its own p, then the later p.
    auto all = page.FindAll(".x");
    ASSERT_EQ(all.size(), 3u);
    const wchar_t* id = nullptr;
    EngineGetAttribute(all[0], "id", &id);
    EXPECT_STREQ(id, L"1");
    EngineGetAttribute(all[2], "id", &id);
    EXPECT_STREQ(id, L"3");
    int calls = 0;
    // The walk ends once the callback returns TRUE on the second match, and the call still reports
    // success.
    EXPECT_EQ(EngineSelectElements(page.Root(), ".x", &CountAndStopAt2, &calls), ENGINE_OK);
    EXPECT_EQ(calls, 2);
    // An unfinished attribute selector is rejected as an invalid parameter.
    EXPECT_EQ(EngineSelectElements(page.Root(), "p[", &CountAndStopAt2, &calls), ENGINE_INVALID_PARAMETER);
    HELEMENT found = nullptr;
    HELEMENT inner = page.Find("#2");
    // The depth bounds how far up from the element the match looks. A depth of 1 checks only the
    // inner p. A depth of 2 also reaches its parent div, whose handle is a counted reference
    // released below.
    EXPECT_EQ(EngineMatchSelector(inner, "div", 1, &found), ENGINE_OK);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(EngineMatchSelector(inner, "div", 2, &found), ENGINE_OK);
    EXPECT_EQ(found, all[0]);
    EngineElementRelease(found);
}

TEST(Selection, IdsAndClassesFollowTheirAttributes)
{
    TestPage page;
    page.Load("<p id=old class=a>x</p><p>y</p>");
    HELEMENT p = page.Find("#old");
    ASSERT_NE(p, nullptr);
    // The id lookup follows the attribute even when its name is written in upper case.
    EXPECT_EQ(EngineSetAttribute(p, "ID", L"new"), ENGINE_OK);
    EXPECT_EQ(page.FindAll("#old").size(), 0u);
    EXPECT_EQ(page.Find("#new"), p);
    // Two spaces between the names still give exactly the classes b and c. The old class a is
    // gone.
    EngineSetAttribute(p, "class", L"b  c");
    EXPECT_EQ(page.FindAll(".a").size(), 0u);
    EXPECT_EQ(page.Find(".c"), p);
    // Removing the id takes the element out of both #id and [id] matches.
    EngineSetAttribute(p, "id", nullptr);
    EXPECT_EQ(page.FindAll("#new").size(), 0u);
    EXPECT_EQ(page.FindAll("[id]").size(), 0u);
    EngineSetAttribute(p, "class", nullptr);
    EXPECT_EQ(page.FindAll(".c").size(), 0u);
}

TEST(Selection, NoPageGivesNoRoot)
{
    // The root is seeded non-null so that a null result proves the call wrote it. The call
    // succeeds with no root for a window that has no page.
    HELEMENT root = reinterpret_cast<HELEMENT>(1);
    EXPECT_EQ(EngineRootElement(TestPage::NextWindow(), &root), ENGINE_OK);
    EXPECT_EQ(root, nullptr);
}

TEST(Loading, RequestsEveryResourceWithResolvedUrls)
{
    TestPage page;
    // These are the only files the test page can serve. missing.css and missing.png are absent so
    // that their requests fail.
    page.files[L"/styles/main.css"] = "@import url(base.css);\n"
                                      "@font-face { font-family: 'Segoe UI'; src: url(../fonts/segoeui.ttf); }\n"
                                      ".logo { background: url(../images/logo.png) no-repeat; }";
    page.files[L"/styles/base.css"] = "p { color: red; }";
    page.files[L"/fonts/segoeui.ttf"] = "font bytes";
    page.Load("<html><head><link rel=stylesheet type=text/css href=\"styles/main.css\" media=screen>"
              "<link rel=stylesheet href=\"styles/missing.css\"></head>"
              "<body><img src=\"images/missing.png\"><div class=logo></div><p id=p>x</p></body></html>");
    std::vector<std::pair<std::wstring, UINT>> got;
    for (const Request& r : page.requests)
        got.emplace_back(r.uri, r.type);
    // Relative URLs in a sheet resolve against the sheet's own URL. So ../fonts/segoeui.ttf from
    // /styles/main.css becomes /fonts/segoeui.ttf. The expected order puts all the sheets first,
    // with the import right after main.css, then the font, then the img before the background
    // image.
    std::vector<std::pair<std::wstring, UINT>> want = {
        {L"/styles/main.css", ENGINE_RESOURCE_STYLE},    {L"/styles/base.css", ENGINE_RESOURCE_STYLE},
        {L"/styles/missing.css", ENGINE_RESOURCE_STYLE}, {L"/fonts/segoeui.ttf", ENGINE_RESOURCE_FONT},
        {L"/images/missing.png", ENGINE_RESOURCE_IMAGE}, {L"/images/logo.png", ENGINE_RESOURCE_IMAGE}};
    EXPECT_EQ(got, want);
    // The page loaded on after the missing sheet and image, with the imported rule applied.
    EXPECT_EQ(page.Style(page.Find("#p"), "color"), L"#ff0000");
}

TEST(Loading, ResolvesAgainstAnotherBase)
{
    TestPage page;
    // The base is a full URL with a file name, so relative paths resolve against its directory.
    page.Load("<img src=\"a/../b/./c.png\"><img src=\"/abs.png\"><img src=\"res:other.png\">",
              L"res://host/dir/page.htm");
    ASSERT_EQ(page.requests.size(), 3u);
    // The .. and . segments are folded: a/../b/./c.png under /dir/ gives /dir/b/c.png. A leading
    // slash keeps only the scheme and host, and a URL with its own scheme is requested unchanged.
    EXPECT_EQ(page.requests[0].uri, L"res://host/dir/b/c.png");
    EXPECT_EQ(page.requests[1].uri, L"res://host/abs.png");
    EXPECT_EQ(page.requests[2].uri, L"res:other.png");
}

TEST(Loading, FragmentImagesAreRequestedWhenInserted)
{
    TestPage page;
    page.Load("<div id=d></div>");
    // The requests made by the page load are cleared, so only the fragment's request is counted.
    page.requests.clear();
    const std::string html = "<img src=\"images/x.png\">";
    EngineSetElementHtml(page.Find("#d"), reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()),
                         ENGINE_SIH_REPLACE_CONTENT);
    ASSERT_EQ(page.requests.size(), 1u);
    // The fragment's relative src resolves against the page's base, as it would in the loaded
    // page.
    EXPECT_EQ(page.requests[0].uri, L"/images/x.png");
}

}  // namespace
