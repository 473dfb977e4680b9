// The HTML parser through the element API: pages, broken markup, entities, <br>, the UTF-8 forms, and
// fragments set at every insertion position.
#include "html_engine/src/base/utf.h"
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

using html_engine_test::TestPage;

namespace {

// One page to parse, the element to pick out of it, and that element's expected outer HTML.
struct ParseCase
{
    const char* name;
    std::string html;
    const char* selector;  // the element whose outer HTML is checked
    const wchar_t* outerHtml;
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, GivesTheExpectedTree)
{
    const ParseCase& c = GetParam();
    TestPage page;
    page.Load(c.html);
    HELEMENT e = page.Find(c.selector);
    ASSERT_NE(e, nullptr) << c.name;
    // The second argument asks for outer HTML, so the element's own tag and attributes are
    // compared too.
    EXPECT_EQ(page.Html(e, true), c.outerHtml) << c.name;
}

// Expected serialisation: names in lower case, and every value quoted, including an attribute
// written without a value. Void elements are written as self-closing, and </br> turns into a br.
// The BOM, doctype and comments leave nothing behind. Unknown entities and a bare & stay as text
// and are re-escaped as &amp;. For repeated names the first value wins. Classes from class
// attributes come before those from the shorthands.
INSTANTIATE_TEST_SUITE_P(
    Pages, ParseTable,
    ::testing::Values(
        ParseCase{"doctype, comment and BOM",
                  "\xEF\xBB\xBF<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n<html><body><!-- <p>no</p> -->"
                  "<div id=\"a\">x</div></body></html>",
                  "#a", L"<div id=\"a\">x</div>"},
        ParseCase{"entities", "<p id=e>&lt;a&gt; &amp; &quot;&#65;&#x42;&nbsp;&euro;&unknown; & x</p>", "#e",
                  L"<p id=\"e\">&lt;a&gt; &amp; \"AB\u00a0\u20ac&amp;unknown; &amp; x</p>"},
        ParseCase{"void elements and br", "<div id=v>a<br>b<br/>c<img src=''>d</br>e</div>", "#v",
                  L"<div id=\"v\">a<br />b<br />c<img src=\"\" />d<br />e</div>"},
        ParseCase{"unclosed elements close at their parent's end", "<div id=u><p>one<p>two<span>three</div>x", "#u",
                  L"<div id=\"u\"><p>one</p><p>two<span>three</span></p></div>"},
        ParseCase{"stray end tag is ignored", "<div id=s>a</span>b</div>", "#s", L"<div id=\"s\">ab</div>"},
        ParseCase{"options close each other", "<select id=o><option value=1>A<option value=2>B</select>", "#o",
                  L"<select id=\"o\"><option value=\"1\">A</option><option value=\"2\">B</option></select>"},
        ParseCase{"class and id shorthand", "<div .center .wide #main>x</div>", "#main",
                  L"<div id=\"main\" class=\"center wide\">x</div>"},
        ParseCase{"attribute forms", "<div id='q' a=1 b c=\"x y\" D='&amp;'></div>", "#q",
                  L"<div id=\"q\" a=\"1\" b=\"\" c=\"x y\" d=\"&amp;\"></div>"},
        ParseCase{"style text stays raw", "<style id=st>a > b { x: '<p>' }</style>", "#st",
                  L"<style id=\"st\">a > b { x: '<p>' }</style>"},
        ParseCase{"truncated tag at the end", "<div id=t>a</div><p", "#t", L"<div id=\"t\">a</div>"},
        ParseCase{"class attributes and class shorthands join", "<div class=a .b class=c .d id=m></div>", "#m",
                  L"<div class=\"a c b d\" id=\"m\"></div>"},
        ParseCase{"the first id stays", "<p #first id=second class=k>x</p>", ".k",
                  L"<p id=\"first\" class=\"k\">x</p>"},
        ParseCase{"repeated names, a stray = and a lone / are passed over", "<div id=dup a=1 A=2 = / b=3 />after",
                  "#dup", L"<div id=\"dup\" a=\"1\" b=\"3\"></div>"},
        ParseCase{"raw text ends at its own end tag in any case", "<script id=sc>if (a</b) x = \"</scrip\"</SCRIPT >",
                  "#sc", L"<script id=\"sc\">if (a</b) x = \"</scrip\"</script>"},
        ParseCase{"a raw text element closed at once is empty", "<style id='e' /><p>x</p>", "#e",
                  L"<style id=\"e\"></style>"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "case" + std::to_string(info.index); });

TEST(HtmlParser, EmptyInputGivesAnEmptyDocument)
{
    TestPage page;
    page.Load("");
    HELEMENT root = page.Root();
    ASSERT_NE(root, nullptr);
    // The count is seeded non-zero so that 0 proves the call wrote it.
    UINT count = 99;
    EXPECT_EQ(EngineGetChildrenCount(root, &count), ENGINE_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(page.FindAll("div").empty());
}

TEST(HtmlParser, HtmlStartTagsGiveTheirAttributesToTheRoot)
{
    TestPage page;
    // Every html start tag gives its attributes to the root, and the first value of a repeated
    // name stays. The expected values are lang en from the first tag and dir rtl from the second,
    // which adds it. The root's inner HTML holds only the p.
    page.Load("<html lang=en class=page><html lang=de dir=rtl><p id=p>x</p></html>");
    HELEMENT root = page.Root();
    const struct
    {
        const char* name;
        const wchar_t* value;
    } expected[] = {{"lang", L"en"}, {"class", L"page"}, {"dir", L"rtl"}};
    for (const auto& attribute : expected)
    {
        const wchar_t* value = nullptr;
        EngineGetAttribute(root, attribute.name, &value);
        ASSERT_NE(value, nullptr) << attribute.name;
        EXPECT_STREQ(value, attribute.value) << attribute.name;
    }
    EXPECT_EQ(page.Html(root), L"<p id=\"p\">x</p>");
}

TEST(HtmlParser, AcceptsSurrogatesWrittenAsThreeByteSequences)
{
    // U+1F600 as the two surrogate halves, each in three bytes, next to the four-byte form.
    TestPage page;
    page.Load("<p id=s>\xED\xA0\xBD\xED\xB8\x80|\xF0\x9F\x98\x80|\xC3\xA9\xE2\x82\xAC</p>");
    // Both encodings of the character decode to the same UTF-16 surrogate pair. The ordinary two-
    // and three-byte characters after them decode as usual.
    EXPECT_EQ(page.Text(page.Find("#s")), std::wstring(L"\xD83D\xDE00|\xD83D\xDE00|\u00e9\u20ac"));
}

struct FragmentCase
{
    UINT position;
    const wchar_t* listAfter;  // outer HTML of #list after the fragment went in
};

class FragmentTable : public ::testing::TestWithParam<FragmentCase>
{
};

TEST_P(FragmentTable, PutsTheFragmentAtItsPosition)
{
    TestPage page;
    page.Load("<div id=list><p id=a>A</p><p id=b>B</p></div>");
    HELEMENT b = page.Find("#b");
    // The text between the two i elements checks that text nodes travel with the elements at each
    // position.
    const std::string fragment = "<i>1</i>x<i>2</i>";
    ASSERT_EQ(EngineSetElementHtml(b, reinterpret_cast<const BYTE*>(fragment.data()),
                                   static_cast<UINT>(fragment.size()), GetParam().position),
              ENGINE_OK);
    EXPECT_EQ(page.Html(page.Find("#list"), true), GetParam().listAfter);
}

// The SIH positions put the fragment inside #b. The SOH positions place it relative to #b inside
// #list, and replacing #b removes it together with its text.
INSTANTIATE_TEST_SUITE_P(
    Positions, FragmentTable,
    ::testing::Values(FragmentCase{ENGINE_SIH_REPLACE_CONTENT,
                                   L"<div id=\"list\"><p id=\"a\">A</p><p id=\"b\"><i>1</i>x<i>2</i></p></div>"},
                      FragmentCase{ENGINE_SIH_INSERT_AT_START,
                                   L"<div id=\"list\"><p id=\"a\">A</p><p id=\"b\"><i>1</i>x<i>2</i>B</p></div>"},
                      FragmentCase{ENGINE_SIH_APPEND_AFTER_LAST,
                                   L"<div id=\"list\"><p id=\"a\">A</p><p id=\"b\">B<i>1</i>x<i>2</i></p></div>"},
                      FragmentCase{ENGINE_SOH_REPLACE, L"<div id=\"list\"><p id=\"a\">A</p><i>1</i>x<i>2</i></div>"},
                      FragmentCase{ENGINE_SOH_INSERT_BEFORE,
                                   L"<div id=\"list\"><p id=\"a\">A</p><i>1</i>x<i>2</i><p id=\"b\">B</p></div>"},
                      FragmentCase{ENGINE_SOH_INSERT_AFTER,
                                   L"<div id=\"list\"><p id=\"a\">A</p><p id=\"b\">B</p><i>1</i>x<i>2</i></div>"}));

TEST(Fragments, OuterPositionsNeedAParentAndUnknownPositionsAreRefused)
{
    HELEMENT lone = nullptr;
    ASSERT_EQ(EngineCreateElement("div", L"", &lone), ENGINE_OK);
    // The array holds a terminator, so 8 is passed to leave it out of the markup.
    const BYTE html[] = "<b>x</b>";
    // An element with no parent cannot take an outer position, so the call fails. Position 6 is
    // not one of the known positions and is refused as a parameter error.
    EXPECT_EQ(EngineSetElementHtml(lone, html, 8, ENGINE_SOH_INSERT_AFTER), ENGINE_FAILURE);
    EXPECT_EQ(EngineSetElementHtml(lone, html, 8, 6), ENGINE_INVALID_PARAMETER);
    EXPECT_EQ(EngineSetElementHtml(lone, html, 8, ENGINE_SIH_APPEND_AFTER_LAST), ENGINE_OK);
    UINT count = 0;
    EngineGetChildrenCount(lone, &count);
    EXPECT_EQ(count, 1u);
    EngineElementRelease(lone);
}

TEST(Fragments, BrokenFragmentsStayInsideTheirTarget)
{
    TestPage page;
    page.Load("<div id=list></div><div id=after></div>");
    HELEMENT list = page.Find("#list");
    // The stray end tags try to close the target and its parent. The test expects them to be
    // ignored, so the list ends with two p children and #after stays where it is.
    const std::string fragment = "<p class=path>C:\\a<b\\c & d</p></div></div><p>tail";
    EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(fragment.data()), static_cast<UINT>(fragment.size()),
                         ENGINE_SIH_APPEND_AFTER_LAST);
    UINT count = 0;
    EngineGetChildrenCount(list, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(page.FindAll("#after").size(), 1u);
    EXPECT_EQ(page.Text(list).substr(0, 4), L"C:\\a");
}

TEST(Utf8, DecodesAndEncodes)
{
    using html_engine::DecodeUtf8;
    using html_engine::EncodeUtf8;
    // A leading BOM is dropped.
    EXPECT_EQ(DecodeUtf8(std::string("\xEF\xBB\xBF"
                                     "A")),
              L"A");
    // A byte that cannot begin a sequence becomes U+FFFD, and decoding goes on with the next byte.
    EXPECT_EQ(DecodeUtf8(std::string("\xFF"
                                     "b")),
              std::wstring(L"\xFFFD"
                           L"b"));
    // A sequence cut off at the end gives one U+FFFD for each of its two bytes.
    EXPECT_EQ(DecodeUtf8(std::string("\xE2\x82")), std::wstring(L"\xFFFD\xFFFD"));
    // A surrogate pair is encoded as one four-byte sequence, not as two three-byte halves.
    EXPECT_EQ(EncodeUtf8(std::wstring(L"\xD83D\xDE00")), "\xF0\x9F\x98\x80");
}

}  // namespace

namespace {

TEST(HtmlParser, VeryDeepNestingIsFlattenedBelowAFixedDepth)
{
    std::string html;
    // A hundred thousand unclosed divs nest far past the limit checked below.
    for (int i = 0; i < 100000; ++i)
        html += "<div>";
    html += "<p id=deep>x</p>";
    TestPage page;
    page.Load(html);
    HELEMENT deep = page.Find("#deep");
    ASSERT_NE(deep, nullptr);
    int depth = 0;
    HELEMENT at = deep;
    // The extra reference lets every pass of the loop release the handle it holds. Each parent
    // returned is itself a counted reference, released on the next pass.
    EngineElementAddRef(at);
    for (;;)
    {
        HELEMENT parent = nullptr;
        EngineGetParentElement(at, &parent);
        EngineElementRelease(at);
        if (!parent)
            break;
        at = parent;
        ++depth;
    }
    // The parent chain is counted from the p up to the root. Layout must still give the page a
    // height at width 500.
    EXPECT_LE(depth, 300);
    EXPECT_GT(EngineMinContentHeight(page.Window(), 500), 0);
}

// Tries to load another page into the window from inside the resource request and stores the
// result in the BOOL behind tag. It then reports the request done with no data so the outer load
// can finish.
LRESULT CALLBACK LoadAgain(UINT, WPARAM, LPARAM record, LPVOID tag)
{
    auto* load = reinterpret_cast<EngineLoadDataRecord*>(record);
    if (load->header.code == ENGINE_LOAD_DATA)
    {
        const BYTE other[] = "<p id=other>other</p>";
        *static_cast<BOOL*>(tag) = EngineLoadHtml(load->header.hwndFrom, other, sizeof other - 1, L"/");
        EngineDataReady(load->header.hwndFrom, load->uri, nullptr, 0);
    }
    return 0;
}

TEST(HtmlParser, ResourceCallbackCannotReplaceThePageBeingLoaded)
{
    TestPage page;
    // The flag is seeded TRUE so that FALSE proves the nested load was refused. The page being
    // loaded then stays, with #first and without #other.
    BOOL nested = TRUE;
    EngineSetNotificationCallback(page.Window(), &LoadAgain, &nested);
    const std::string html = "<link rel=stylesheet href=a.css><p id=first>first</p>";
    EXPECT_TRUE(EngineLoadHtml(page.Window(), reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()), L"/"));
    EXPECT_FALSE(nested);
    EXPECT_NE(page.Find("#first"), nullptr);
    EXPECT_EQ(page.Find("#other"), nullptr);
}

}  // namespace
