// Localizing a page over the real engine: every element marked localize is translated from its token,
// again from the same token after a locale change; a translation may carry markup, an untranslated text is
// put back as plain text; a view without a current locale is created all the same.
#include "gui_framework/html_localizer.h"
#include "gui_framework/html_view.h"
#include "gui_framework/localizer.h"
#include "gui_framework/tests/counting_loop.h"
#include "gui_framework/tests/media_vars.h"
#include "gui_framework/tests/memory_storage.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <map>
#include <string>
#include <vector>

using namespace GuiFramework;
using GuiFrameworkTest::MemoryStorage;

// Every media variable the views set (the test links with --wrap of EngineSetMediaVars).
namespace {
// Each call that reaches EngineSetMediaVars appends one map here, in call order; SetUp clears it,
// so an empty vector means no view has set a media variable since the test began.
std::vector<std::map<std::wstring, std::wstring>> g_mediaVars;
}  // namespace

// With the linker's --wrap, calls to EngineSetMediaVars land in the __wrap_ function, and the
// __real_ name reaches the engine's own function, so the wrapper can record the variables and
// still pass them on.
extern "C" BOOL __real__Z18EngineSetMediaVarsP6HWND__PK11EngineValue(HWND window, const EngineValue* map);
extern "C" BOOL __wrap__Z18EngineSetMediaVarsP6HWND__PK11EngineValue(HWND window, const EngineValue* map)
{
    // The map is converted before the real call, so the record holds the variables as the view
    // sent them, whatever the engine does next.
    std::map<std::wstring, std::wstring> vars = MediaVarsOf(map);
    g_mediaVars.push_back(vars);
    return __real__Z18EngineSetMediaVarsP6HWND__PK11EngineValue(window, map);
}

namespace {

// Each paragraph is one case: "hello" is translated from its own text, "markup" has escaped tags
// that become literal characters of its text, "bold" has a German translation carrying markup,
// "empty" has an empty German translation, "tokened" names its token in an attribute instead of
// its text, and "plain" lacks the localize attribute.
const char Page[] = "<html><body>"
                    "<p id=\"hello\" localize>Hello</p>"
                    "<p id=\"markup\" localize>x &lt;b&gt;y&lt;/b&gt;</p>"
                    "<p id=\"bold\" localize>Bold</p>"
                    "<p id=\"empty\" localize>Empty</p>"
                    "<p id=\"tokened\" localize token=\"Hello\">ignored text</p>"
                    "<p id=\"plain\">Hello</p>"
                    "</body></html>";

// Only "de" carries <default/>, so it becomes the current locale when the view is made; "en" has
// no strings at all, so every text falls back to its token there.
const wchar_t Locales[] = L"<locales><locale id='1' string-id='en' nplurals='2'/>"
                          L"<locale id='2' string-id='de' nplurals='2'><default/></locale>"
                          L"<locale id='3' string-id='fr' nplurals='2'/></locales>";

// Strings are keyed by token: "Bold" has no French entry and "Empty" has an empty German one,
// which the first test expects to empty the element rather than fall back to the token.
const wchar_t Strings[] = L"<strings>"
                          L"<s><token>Hello</token><de>Hallo</de><fr>Bonjour</fr></s>"
                          L"<s><token>Bold</token><de><![CDATA[ein <b>fettes</b> Wort]]></de></s>"
                          L"<s><token>Empty</token><de></de><fr>Vide</fr></s>"
                          L"</strings>";

// A snapshot of one element taken by Read, so tests compare plain values instead of engine
// handles.
struct PageElement
{
    std::wstring text;
    std::wstring token;  // the attribute token, "(none)" without one
    // Tags of the direct children: a translation read as markup leaves a "b" child, while the same
    // characters kept as text leave none.
    std::vector<std::string> childTags;
};

class HtmlLocalizerTest : public testing::Test
{
protected:
    // The engine is started once for the whole suite, before any test builds a view.
    static void SetUpTestSuite() { EngineStart(GetModuleHandleW(nullptr), TRUE); }

    void SetUp() override
    {
        g_mediaVars.clear();
        // The page is stored without the array's terminating zero, hence the length minus one.
        storage->Put(L"page.htm", std::vector<unsigned char>(Page, Page + sizeof(Page) - 1));
        // localization.xml is not put here: each test decides whether a locale file exists at all.
        storage->PutUtf16(L"string.xml", Strings);
    }

    // Each view gets a fresh HtmlLocalizer but shares the fixture's localizer, storage and loop,
    // so a later SetCurrentLocale on the fixture's localizer reaches the view.
    boost::shared_ptr<HtmlView> MakeView()
    {
        ViewParams params;
        params.instance = GetModuleHandleW(nullptr);
        params.loop = loop;
        params.storage = storage;
        params.localizer = localizer;
        params.htmlLocalizer = boost::make_shared<HtmlLocalizer>();
        return boost::make_shared<HtmlView>(L"page.htm", params);
    }

    // Looks the element up by id and expects exactly one match; with none it returns an empty
    // snapshot so the caller's checks fail with readable values. Each child handle and the found
    // list are released before returning.
    static PageElement Read(HtmlView& view, const std::string& id)
    {
        PageElement result;
        ElementList found = view.select("#" + id);
        EXPECT_EQ(found.size(), 1u) << id;
        if (found.empty())
            return result;
        result.text = jquery::text(found);
        const wchar_t* token = nullptr;
        // The token attribute is absent on elements the localizer never touched; on localized ones
        // it holds the source text even where the element had no token attribute of its own, as
        // "hello" shows.
        EngineGetAttribute(found[0].handle(), "token", &token);
        result.token = token ? token : L"(none)";
        UINT children = 0;
        EngineGetChildrenCount(found[0].handle(), &children);
        for (UINT i = 0; i < children; ++i)
        {
            HELEMENT child = nullptr;
            // A child that cannot be fetched is skipped, so childTags may be shorter than the
            // child count.
            if (EngineGetNthChild(found[0].handle(), i, &child) == ENGINE_OK && child)
            {
                const char* tag = "";
                EngineGetElementTag(child, &tag);
                result.childTags.push_back(tag);
                EngineElementRelease(child);
            }
        }
        ReleaseElements(found);
        return result;
    }

    // Only the last recorded call counts; "(none)" covers both no call at all and a call that set
    // other variables but not "locale".
    std::wstring LastLocaleVariable() const
    {
        if (g_mediaVars.empty())
            return L"(none)";
        auto found = g_mediaVars.back().find(L"locale");
        return found == g_mediaVars.back().end() ? L"(none)" : found->second;
    }

    // gtest builds a new fixture for each test, so these start fresh per test; the second test
    // replaces storage and localizer itself for each of its passes.
    boost::shared_ptr<MemoryStorage> storage = boost::make_shared<MemoryStorage>();
    boost::shared_ptr<Localizer> localizer = boost::make_shared<Localizer>();
    boost::shared_ptr<GuiFrameworkTest::CountingLoop> loop = boost::make_shared<GuiFrameworkTest::CountingLoop>();
};

TEST_F(HtmlLocalizerTest, TranslatesFromTheTokenAndAgainAfterALocaleChange)
{
    // The locale file must be stored before MakeView: the default locale is taken while the view
    // is built, which is why "de" is already set right after.
    storage->PutUtf16(L"localization.xml", Locales);
    boost::shared_ptr<HtmlView> view = MakeView();
    EXPECT_EQ(LastLocaleVariable(), L"de");

    PageElement hello = Read(*view, "hello");
    EXPECT_EQ(hello.token, L"Hello");
    EXPECT_EQ(hello.text, L"Hallo");
    PageElement bold = Read(*view, "bold");
    EXPECT_EQ(bold.text, L"ein fettes Wort");
    EXPECT_EQ(bold.childTags, std::vector<std::string>{"b"});  // the translation's markup
    // An empty translation is used as it is: the text becomes empty while the token stays "Empty".
    EXPECT_EQ(Read(*view, "empty").text, L"");
    EXPECT_EQ(Read(*view, "empty").token, L"Empty");
    EXPECT_EQ(Read(*view, "tokened").text, L"Hallo");
    EXPECT_EQ(Read(*view, "tokened").token, L"Hello");
    EXPECT_EQ(Read(*view, "plain").text, L"Hello");
    EXPECT_EQ(Read(*view, "plain").token, L"(none)");

    // An untranslated text goes back as text: its "<b>" is not read as markup.
    PageElement markup = Read(*view, "markup");
    // The entities were decoded when the page was parsed, so the stored token is the literal text
    // with angle brackets, and it finds no translation.
    EXPECT_EQ(markup.token, L"x <b>y</b>");
    EXPECT_EQ(markup.text, L"x <b>y</b>");
    EXPECT_TRUE(markup.childTags.empty());

    // "hello" now reads "Hallo", yet French gives "Bonjour": each locale change translates again
    // from the stored token, not from the current text.
    localizer->SetCurrentLocale(3);
    EXPECT_EQ(LastLocaleVariable(), L"fr");
    EXPECT_EQ(Read(*view, "hello").text, L"Bonjour");
    EXPECT_EQ(Read(*view, "hello").token, L"Hello");
    EXPECT_EQ(Read(*view, "empty").text, L"Vide");
    // "Bold" has no French entry, so the element falls back to its token, and the "b" child left
    // by the German translation is gone.
    bold = Read(*view, "bold");
    EXPECT_EQ(bold.text, L"Bold");
    EXPECT_TRUE(bold.childTags.empty());

    localizer->SetCurrentLocale(1);  // no translations at all
    EXPECT_EQ(LastLocaleVariable(), L"en");
    EXPECT_EQ(Read(*view, "hello").text, L"Hello");
    EXPECT_EQ(Read(*view, "empty").text, L"Empty");
    EXPECT_EQ(Read(*view, "markup").text, L"x <b>y</b>");
    EXPECT_TRUE(Read(*view, "markup").childTags.empty());

    // Destroying the view counts its window out of the loop, so the count returns to 0.
    view.reset();
    EXPECT_EQ(loop->count, 0);
}

// No current locale (no localization.xml, or no locale marked default): the view is created, the media
// variable is left alone, and the texts stay as they were written.
TEST_F(HtmlLocalizerTest, ViewWithoutACurrentLocale)
{
    // The null entry means no localization.xml at all; the second file lists "de" without
    // <default/>, so no locale is current.
    const wchar_t* files[] = {nullptr, L"<locales><locale id='2' string-id='de' nplurals='2'/></locales>"};
    for (const wchar_t* locales : files)
    {
        // Fresh storage and localizer per pass, then SetUp again to clear the recorded media
        // variables and put the page and strings into the new storage.
        storage = boost::make_shared<MemoryStorage>();
        localizer = boost::make_shared<Localizer>();
        SetUp();
        if (locales)
            storage->PutUtf16(L"localization.xml", locales);
        boost::shared_ptr<HtmlView> view;
        ASSERT_NO_THROW(view = MakeView());
        ASSERT_TRUE(view);
        // Without a current locale the view never sets the media variable, not even to an empty
        // value.
        EXPECT_TRUE(g_mediaVars.empty());
        EXPECT_EQ(Read(*view, "hello").text, L"Hello");
        EXPECT_EQ(Read(*view, "hello").token, L"Hello");
        EXPECT_EQ(Read(*view, "markup").text, L"x <b>y</b>");
        EXPECT_TRUE(Read(*view, "markup").childTags.empty());
        EXPECT_EQ(view->Translate(L"Hello"), L"Hello");
        // Without a current locale, TranslatePlural still puts the count into the key.
        EXPECT_EQ(view->TranslatePlural(L"%1% files", 3), L"3 files");

        if (locales)
        {
            // Choosing a locale after the view exists reaches the page: the media variable is set
            // and the texts are translated.
            localizer->SetCurrentLocale(2);  // chosen later, the page follows
            EXPECT_EQ(LastLocaleVariable(), L"de");
            EXPECT_EQ(Read(*view, "hello").text, L"Hallo");
        }
    }
}

TEST_F(HtmlLocalizerTest, ScriptCallsAreNotHandled)
{
    HtmlLocalizer htmlLocalizer;
    // Called with null arguments, HandleScriptCall answers 0.
    EXPECT_EQ(htmlLocalizer.HandleScriptCall(localizer, nullptr, nullptr), 0);
}

}  // namespace
