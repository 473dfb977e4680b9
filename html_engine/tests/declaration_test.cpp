// Declarations by data (declaration_cases.txt, found under %VELK_TEST_DATA%\html_engine): a declaration
// whose value the engine does not know is dropped, and each keyword reads back as the value kept. The
// pages' sheets (%VELK_TEST_DATA%\pages\styles) and the engine's default sheet hold no declaration the
// engine drops.
#include "html_engine/src/css/cascade.h"
#include "html_engine/src/css/properties.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/tests/test_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using html_engine::ComputedStyle;
using html_engine_test::TestPage;

namespace {

// One data line of the cases file, with its line number for failure messages and the section it
// falls under.
struct Case
{
    int line;
    std::string section;
    std::vector<std::string> fields;  // the line's parts between '|', trimmed
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    // For an all-blank line, first is npos and an empty string is returned; otherwise the span
    // from first to last is kept.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A file of the test data (a path under %VELK_TEST_DATA%); fails the test when it cannot be read.
std::string ReadTestData(const std::string& name)
{
    const char* data = std::getenv("VELK_TEST_DATA");
    // EXPECT rather than ASSERT, so the test goes on (and fails) with an empty string returned.
    EXPECT_NE(data, nullptr) << "VELK_TEST_DATA is not set";
    if (!data)
        return {};
    const std::string path = std::string(data) + "\\" + name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    // A file that did not open yields an empty string, after the expectation above has already
    // failed.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The cases of the data file.
std::vector<Case> ReadCases()
{
    std::istringstream file(ReadTestData("html_engine\\declaration_cases.txt"));
    std::vector<Case> cases;
    std::string section;
    std::string text;
    // Line numbers count every line from 1, blank and comment lines included, so they match the
    // file.
    for (int line = 1; std::getline(file, text); ++line)
    {
        text = Trimmed(text);
        if (text.empty() || text[0] == '#')
            continue;
        // A bracketed line starts a section; the cases below it carry its name until the next such
        // line.
        if (text.front() == '[' && text.back() == ']')
        {
            section = text.substr(1, text.size() - 2);
            continue;
        }
        Case c{line, section, {}};
        std::istringstream parts(text);
        // Splitting on '|' gives one field per part, so "a | b" makes two fields; a line ending in
        // '|' yields no empty last field.
        for (std::string part; std::getline(parts, part, '|');)
            c.fields.push_back(Trimmed(part));
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> CasesOf(const std::vector<Case>& all, const std::string& section, size_t fields)
{
    std::vector<Case> out;
    for (const Case& c : all)
    {
        if (c.section == section)
        {
            // A line with the wrong number of fields fails and is left out, so the tests never
            // index past its fields.
            EXPECT_EQ(c.fields.size(), fields) << "line " << c.line;
            if (c.fields.size() == fields)
                out.push_back(c);
        }
    }
    // An empty section fails, so a missing or misnamed section cannot pass by running no cases.
    EXPECT_FALSE(out.empty()) << "no cases in [" << section << "]";
    return out;
}

// The computed style of the element a selector finds; null when there is none.
const ComputedStyle* StyleOf(TestPage& page, const char* selector)
{
    HELEMENT element = page.Find(selector);
    if (!element)
        return nullptr;
    // Asking for any property brings the styles up to date; the value read here is ignored.
    page.Style(element, "display");  // brings the page's styles up to date
    // The handle is cast back to a Node to read its computed style directly.
    return reinterpret_cast<html_engine::Node*>(element)->Style();
}

bool SameLength(const html_engine::Length& a, const html_engine::Length& b)
{
    return a.unit == b.unit && a.value == b.value;
}

bool SameLayer(const html_engine::ImageLayer& a, const html_engine::ImageLayer& b)
{
    return a.url == b.url && SameLength(a.x, b.x) && SameLength(a.y, b.y) && a.repeat == b.repeat;
}

// Whether two styles hold the same values: what shapes the boxes, the colours and images, and the text
// of each declaration that won.
::testing::AssertionResult SameValues(const ComputedStyle& a, const ComputedStyle& b)
{
    // The checks run in a fixed order and stop at the first difference, naming only that one.
    if (!html_engine::SameLayout(a, b))
        return ::testing::AssertionFailure() << "the layouts differ";
    if (!(a.color == b.color) || !(a.backgroundColor == b.backgroundColor))
        return ::testing::AssertionFailure() << "the colours differ";
    for (html_engine::Side side : html_engine::kAllSides)
        if (!(a.borderColor[side] == b.borderColor[side]))
            return ::testing::AssertionFailure()
                   << "the border colours of side " << static_cast<int>(side) << " differ";
    if (!SameLayer(a.backgroundImage, b.backgroundImage) || !SameLayer(a.foregroundImage, b.foregroundImage))
        return ::testing::AssertionFailure() << "the images differ";
    if (a.declared != b.declared)
    {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "the declared texts differ:";
        // Lists the declared texts of b only, the second style passed in.
        for (const auto& d : b.declared)
            failure << " " << d.first << ": " << d.second << ";";
        return failure;
    }
    return ::testing::AssertionSuccess();
}

TEST(Declarations, AValueTheEngineDoesNotKnowIsDropped)
{
    for (const Case& c : CasesOf(ReadCases(), "dropped", 2))
    {
        const std::string& valid = c.fields[0];
        const std::string& invalid = c.fields[1];
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + valid + " | " + invalid);
        TestPage page;
        // #valid gets only the valid declaration, and #both gets it followed by the invalid one.
        // If the invalid one is dropped, #both matches #valid, and #invalid, which has only the
        // invalid one, matches #none, which no rule selects.
        page.files[L"/s.css"] =
            "#valid, #both { " + valid + " } #both { " + invalid + " } #invalid { " + invalid + " }";
        page.Load("<link rel=stylesheet href=s.css><p id=valid>x</p><p id=both>x</p><p id=none>x</p>"
                  "<p id=invalid>x</p>");
        const ComputedStyle* withValid = StyleOf(page, "#valid");
        const ComputedStyle* withBoth = StyleOf(page, "#both");
        const ComputedStyle* withNone = StyleOf(page, "#none");
        const ComputedStyle* withInvalid = StyleOf(page, "#invalid");
        ASSERT_TRUE(withValid && withBoth && withNone && withInvalid);
        // Guards against an empty pass: were the sheet not applied, all four styles would match
        // trivially.
        ASSERT_FALSE(withValid->declared.empty()) << "the sheet was not applied";
        EXPECT_TRUE(SameValues(*withValid, *withBoth));
        EXPECT_TRUE(SameValues(*withNone, *withInvalid));
    }
}

TEST(Declarations, EachKeywordReadsBackAsTheValueKept)
{
    for (const Case& c : CasesOf(ReadCases(), "read", 3))
    {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.fields[0]);
        TestPage page;
        page.files[L"/s.css"] = "#t { " + c.fields[0] + " }";
        page.Load("<link rel=stylesheet href=s.css><div><p id=t>x</p></div>");
        HELEMENT t = page.Find("#t");
        ASSERT_NE(t, nullptr);
        const std::wstring expected(c.fields[2].begin(), c.fields[2].end());
        // Field 0 is the declaration, field 1 the property read back and field 2 the expected
        // text. The expected text is widened char by char, so it must be ASCII.
        EXPECT_EQ(page.Style(t, c.fields[1].c_str()), expected);
    }
}

// Each declaration applies alone to a child of the root.
void ExpectEveryDeclarationStands(const std::string& name, const html_engine::StyleSheet& sheet)
{
    ASSERT_FALSE(sheet.rules.empty()) << name;
    // A style made with no parent serves as the parent of every trial style.
    ComputedStyle parent;
    html_engine::InitStyle(parent, nullptr);
    for (const html_engine::StyleRule& rule : sheet.rules)
        for (const html_engine::Declaration& d : rule.declarations)
        {
            ComputedStyle style;
            // A fresh style for each declaration, so each one applies alone, with no help from the
            // declarations before it.
            html_engine::InitStyle(style, &parent);
            // ApplyDeclaration returning false is taken to mean the engine drops the declaration.
            EXPECT_TRUE(html_engine::ApplyDeclaration(style, &parent, d.name, d.value))
                << name << ": " << d.name << ": " << d.value;
        }
}

TEST(Declarations, ThePagesSheetsHoldNoneTheEngineDrops)
{
    ExpectEveryDeclarationStands("the default sheet", html_engine::StyleResolver::DefaultSheet());
    // Each of these sheets is read from the test data under pages\styles and parsed before its
    // declarations are tried.
    for (const char* name : {"removal-tool-dialog.css", "popup.css", "dropdown-select.css", "my-v-scrollbar.css"})
        ExpectEveryDeclarationStands(
            name, *html_engine::ParseStyleSheet(ReadTestData(std::string("pages\\styles\\") + name), L"/styles/"));
}

}  // namespace
