// Selectors and the cascade by data: a small page and a sheet in, computed values out.
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

using html_engine_test::TestPage;

namespace {

// One row of the cascade table: a sheet, a page, which element to read, and the value its computed
// property must have.
struct StyleCase
{
    const char* name;
    const char* css;
    const char* html;
    const char* selector;  // the element read
    const char* property;
    const wchar_t* value;  // EngineGetStyle's answer
};

class CascadeTable : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(CascadeTable, GivesTheComputedValue)
{
    const StyleCase& c = GetParam();
    TestPage page;
    page.files[L"/s.css"] = c.css;
    // Each case loads its own page, so rules from one row never reach another.
    page.Load(std::string("<link rel=stylesheet href=s.css>") + c.html);
    HELEMENT e = page.Find(c.selector);
    ASSERT_NE(e, nullptr) << c.name;
    // The case name is streamed into failures, because the parameter names are only indexes.
    EXPECT_EQ(page.Style(e, c.property), c.value) << c.name;
}

// Names are built from the index because gtest accepts only letters, digits and underscores in a
// parameter name. An unset, non-inherited width reads as empty. An unstyled font size reads 16px
// and an unstyled colour #000000. Colours come back as six-digit hex, so red is #ff0000.
INSTANTIATE_TEST_SUITE_P(
    Cases, CascadeTable,
    ::testing::Values(
        StyleCase{"type selector", "p { color: #123456 }", "<p id=t>x</p>", "#t", "color", L"#123456"},
        StyleCase{"id beats class beats type", "#t { color: red } .c { color: blue } p { color: green }",
                  "<p id=t class=c>x</p>", "#t", "color", L"#ff0000"},
        StyleCase{"later rule wins at equal specificity", ".a { color: red } .b { color: blue }",
                  "<p id=t class='a b'>x</p>", "#t", "color", L"#0000ff"},
        StyleCase{"important beats specificity", "#t { color: red } p { color: green !important }", "<p id=t>x</p>",
                  "#t", "color", L"#008000"},
        StyleCase{"inherited from the parent", "div { color: #abcdef }", "<div><span id=t>x</span></div>", "#t",
                  "color", L"#abcdef"},
        StyleCase{"not inherited", "div { width: 10px }", "<div><p id=t>x</p></div>", "#t", "width", L""},
        StyleCase{"descendant combinator", ".top p { font-size: 21px }",
                  "<div class=top><div><p id=t>x</p></div></div>", "#t", "font-size", L"21px"},
        StyleCase{"child combinator misses grandchildren", ".top > p { font-size: 21px }",
                  "<div class=top><div><p id=t>x</p></div></div>", "#t", "font-size", L"16px"},
        StyleCase{"attribute presence", "[caption-area] { color: red }", "<div id=t caption-area>x</div>", "#t",
                  "color", L"#ff0000"},
        StyleCase{"attribute value", "select[type=\"select-dropdown\"] { width: 270px }",
                  "<select id=t type=select-dropdown></select>", "#t", "width", L"270px"},
        StyleCase{"selector list", "h2, .x, #t { color: red }", "<p id=t>x</p>", "#t", "color", L"#ff0000"},
        StyleCase{"class among others, any white space, not ASCII", ".x.\xC3\xA9 { color: red } .xx { color: blue }",
                  "<p id=t class=' \txx x\n\xC3\xA9 '>x</p>", "#t", "color", L"#ff0000"},
        StyleCase{"class that is only part of one", ".pa { color: red }", "<p id=t class=path>x</p>", "#t", "color",
                  L"#000000"},
        StyleCase{"universal", "* { color: red } p { color: blue }", "<div id=t>x</div>", "#t", "color", L"#ff0000"},
        StyleCase{"media condition false without the variable",
                  "p { color: blue } @media locale == \"ja\" { p { color: red } }", "<p id=t>x</p>", "#t", "color",
                  L"#0000ff"},
        StyleCase{"media screen applies", "@media screen { p { color: red } }", "<p id=t>x</p>", "#t", "color",
                  L"#ff0000"},
        StyleCase{"style attribute beats the sheet", "#t { color: red }", "<p id=t style='color: blue'>x</p>", "#t",
                  "color", L"#0000ff"},
        StyleCase{"em font size", "div { font-size: 10px } p { font-size: 1.5em }", "<div><p id=t>x</p></div>", "#t",
                  "font-size", L"15px"},
        StyleCase{"style set applies inside its owner", "@set list { p { color: red } } .l { style-set: list }",
                  "<div class=l><p id=t>x</p></div><p>y</p>", "#t", "color", L"#ff0000"},
        StyleCase{"style set stays outside other elements", "@set list { p { color: red } } .l { style-set: list }",
                  "<div class=l></div><p id=t>y</p>", "#t", "color", L"#000000"},
        StyleCase{"comments and unknown at-rules are skipped",
                  "/* p { color: red } */ @charset 'utf-8'; @foo { p { color: red } } p { color: blue }",
                  "<p id=t>x</p>", "#t", "color", L"#0000ff"}),
    [](const ::testing::TestParamInfo<StyleCase>& info) { return "case" + std::to_string(info.index); });

TEST(StateSelectors, FollowTheStateBits)
{
    TestPage page;
    page.files[L"/s.css"] =
        "button { color: #000001 } button:hover { color: #000002 } button:active { color: #000003 }"
        "button:focus { color: #000004 } button:checked { color: #000005 } button:disabled { color: #000006 }";
    page.Load("<link rel=stylesheet href=s.css><div id=box><button id=b>x</button></div>");
    HELEMENT b = page.Find("#b");
    struct
    {
        UINT bits;
        const wchar_t* color;
    } steps[] = {
        {0, L"#000001"},
        {ENGINE_STATE_HOVER, L"#000002"},
        {ENGINE_STATE_HOVER | ENGINE_STATE_ACTIVE, L"#000003"},
        {ENGINE_STATE_FOCUS, L"#000004"},
        {ENGINE_STATE_CHECKED, L"#000005"},
        {ENGINE_STATE_DISABLED | ENGINE_STATE_HOVER, L"#000006"},
    };
    for (const auto& step : steps)
    {
        // The second argument sets bits and the third clears them, so clearing the complement
        // leaves exactly the step's bits.
        EngineSetElementState(b, step.bits, ~step.bits, TRUE);
        EXPECT_EQ(page.Style(b, "color"), step.color) << step.bits;
    }
    // A disabled ancestor disables the button.
    EngineSetElementState(b, 0, 0xFFFF, TRUE);
    EngineSetElementState(page.Find("#box"), ENGINE_STATE_DISABLED, 0, TRUE);
    EXPECT_EQ(page.Style(b, "color"), L"#000006");
}

TEST(StateSelectors, AStateChangeReachesTheDescendantsThatDependOnIt)
{
    TestPage page;
    page.files[L"/s.css"] =
        "#list:hover p { color: #000001 } #list:focus { color: #000002 } #list:active { background-color: #000003 }";
    page.Load("<link rel=stylesheet href=s.css><div id=list><p id=a>a</p><div><span id=s>s</span></div></div>");
    HELEMENT list = page.Find("#list");
    HELEMENT a = page.Find("#a");
    HELEMENT s = page.Find("#s");
    EXPECT_EQ(page.Style(a, "color"), L"#000000");
    EngineSetElementState(list, ENGINE_STATE_HOVER, 0, TRUE);  // a selector on the ancestor's state
    EXPECT_EQ(page.Style(a, "color"), L"#000001");
    // #s is a span, not a p, so the hover rule leaves it black.
    EXPECT_EQ(page.Style(s, "color"), L"#000000");
    EngineSetElementState(list, ENGINE_STATE_FOCUS, ENGINE_STATE_HOVER, TRUE);  // inherited colour
    // With hover cleared, #a no longer matches the p rule and inherits the list's focus colour, as
    // #s does.
    EXPECT_EQ(page.Style(a, "color"), L"#000002");
    EXPECT_EQ(page.Style(s, "color"), L"#000002");
    EngineSetElementState(list, ENGINE_STATE_ACTIVE, ENGINE_STATE_FOCUS, TRUE);
    EXPECT_EQ(page.Style(list, "background-color"), L"#000003");
    // Background colour is not inherited, and with focus cleared nothing colours #s any more.
    EXPECT_EQ(page.Style(s, "color"), L"#000000");
    // The root and a state set before the first style computation.
    EngineSetElementState(page.Root(), ENGINE_STATE_HOVER, 0, TRUE);
    // Hovering the root matches no rule here, so the descendants keep their colours.
    EXPECT_EQ(page.Style(s, "color"), L"#000000");
    // A new page checks that a state set before any style is read still counts when the style is
    // first computed.
    TestPage fresh;
    fresh.files[L"/s.css"] = page.files[L"/s.css"];
    fresh.Load("<link rel=stylesheet href=s.css><div id=list><p id=a>a</p></div>");
    EngineSetElementState(fresh.Find("#list"), ENGINE_STATE_HOVER, 0, TRUE);
    EXPECT_EQ(fresh.Style(fresh.Find("#a"), "color"), L"#000001");
}

TEST(SiblingStyles, OnlyAlikeSiblingsShareAStyle)
{
    TestPage page;
    page.files[L"/s.css"] =
        "p { color: #000001 } p.x { color: #000002 } p[title=a] { color: #000003 } p:hover { color: #000004 }"
        "li { color: #000001 } li:last-child { color: #000006 }";
    // Siblings without ids, each like the one before it but for one thing.
    page.Load("<link rel=stylesheet href=s.css><div id=list><p>1</p><p>2</p><p class=x>3</p><p title=a>4</p>"
              "<p>5</p><p>6</p><p style='color: #000005'>7</p><span>8</span></div><ul><li>1</li><li>2</li></ul>");
    // The direct children of #list: seven paragraphs and a span.
    std::vector<HELEMENT> elements = page.FindAll("#list > *");
    ASSERT_EQ(elements.size(), 8u);
    // The sixth paragraph differs from the fifth only by its hover state.
    EngineSetElementState(elements[5], ENGINE_STATE_HOVER, 0, TRUE);
    for (HELEMENT li : page.FindAll("li"))
        elements.push_back(li);
    // Each element differs from the one before only in class, attribute, state, style attribute,
    // tag or position, and each must keep its own colour. Paragraphs 1, 2 and 5 share #000001, the
    // span matches nothing (#000000), and the second li matches :last-child.
    const wchar_t* expected[] = {L"#000001", L"#000001", L"#000002", L"#000003", L"#000001",
                                 L"#000004", L"#000005", L"#000000", L"#000001", L"#000006"};
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(page.Style(elements[i], "color"), expected[i]) << "element " << i;
}

TEST(MediaVariables, SwitchTheRules)
{
    TestPage page;
    page.files[L"/s.css"] = "p { font-family: Arial } @media locale == \"ja\" { p { font-family: Meiryo } }";
    page.Load("<link rel=stylesheet href=s.css><p id=t>x</p>");
    HELEMENT p = page.Find("#t");
    EXPECT_EQ(page.Style(p, "font-family"), L"Arial");
    // Builds a map value holding locale = ja. The lengths are the character counts of the two
    // strings.
    EngineValue map{}, key{}, value{};
    EngineValueStringDataSet(&key, L"locale", 6, 0);
    EngineValueStringDataSet(&value, L"ja", 2, 0);
    EngineValueSetValueToKey(&map, &key, &value);
    // Setting the variables makes the @media condition true, so the second font-family rule
    // applies.
    EXPECT_TRUE(EngineSetMediaVars(page.Window(), &map));
    EXPECT_EQ(page.Style(p, "font-family"), L"Meiryo");
    // The key, the value and the map are each cleared once they are no longer needed.
    for (EngineValue* v : {&map, &key, &value})
        EngineValueClear(v);
}

TEST(RuntimeStyles, OverrideTheSheetsAndGoAway)
{
    TestPage page;
    page.files[L"/s.css"] = ".visibility { visibility: collapse } #t { visibility: visible }";
    page.Load("<link rel=stylesheet href=s.css><p id=t>x</p>");
    HELEMENT p = page.Find("#t");
    EXPECT_EQ(page.Style(p, "visibility"), L"visible");
    // The runtime style outranks the sheet's #t rule.
    EngineSetStyle(p, "visibility", L"collapse");
    EXPECT_EQ(page.Style(p, "visibility"), L"collapse");
    // nullptr removes the runtime value, and the sheet's visible comes back.
    EngineSetStyle(p, "visibility", nullptr);
    EXPECT_EQ(page.Style(p, "visibility"), L"visible");
}

}  // namespace
