// Localization: the XML reading, the token key, the locales and their plural rules, and the translation
// tables of the localizer.
#include "common/win_handles.h"
#include "gui_framework/locale.h"
#include "gui_framework/localizer.h"
#include "gui_framework/tests/memory_storage.h"
#include "gui_framework/token_key.h"
#include "gui_framework/xml_document.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <stdexcept>

using namespace GuiFramework;
using GuiFrameworkTest::MemoryStorage;

namespace {

XmlDocument ParseText(const std::wstring& text)
{
    XmlDocument document;
    // ParseUtf16 takes a length in bytes, so the character count is multiplied by the size of
    // wchar_t.
    document.ParseUtf16(text.data(), text.size() * sizeof(wchar_t));
    return document;
}

const XmlNode& ChildAt(const XmlNode& node, size_t index)
{
    // at() throws for a missing index, failing the test instead of reading past the children.
    return node.children.at(index);
}

// ---------------------------------------------------------------------------------------------
// XML reading

TEST(XmlDocumentTest, KeepsElementsTextAndCDataAndDropsTheRest)
{
    // The declaration, comments, DOCTYPE and processing instruction are dropped; entities and
    // character references are decoded, so &#65;&#x42; reads as "AB".
    XmlDocument document =
        ParseText(L"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                  L"<!-- a comment -->\n<!DOCTYPE strings>\n<?pi data?>\n"
                  L"<strings version=\"2\">\n"
                  L"  <entry><token>a &amp; b &lt; c &#65;&#x42;</token><de><![CDATA[<b>fett</b>]]></de>"
                  L"<blank>   \n  </blank><spaced>  x  </spaced><empty/><!-- inner --></entry>\n"
                  L"</strings>");
    ASSERT_TRUE(document.Complete());
    const XmlNode* root = document.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, L"strings");
    ASSERT_NE(root->FindAttribute(L"version"), nullptr);
    EXPECT_EQ(*root->FindAttribute(L"version"), L"2");
    EXPECT_EQ(root->FindAttribute(L"missing"), nullptr);
    ASSERT_EQ(root->children.size(), 1u);  // the white space between elements is dropped

    const XmlNode& entry = ChildAt(*root, 0);
    // Of the six items in entry, only the comment is dropped: token, de, blank, spaced and empty
    // are left.
    ASSERT_EQ(entry.children.size(), 5u);  // the comment is dropped
    EXPECT_EQ(entry.FindChild(L"token")->ChildValue(), L"a & b < c AB");
    const XmlNode& cdata = ChildAt(*entry.FindChild(L"de"), 0);
    EXPECT_EQ(cdata.kind, XmlNode::Kind::CData);
    EXPECT_EQ(cdata.value, L"<b>fett</b>");
    // Text made only of white space is dropped, while the text of spaced keeps its leading and
    // trailing spaces.
    EXPECT_TRUE(entry.FindChild(L"blank")->children.empty());
    EXPECT_EQ(entry.FindChild(L"blank")->ChildValue(), L"");
    EXPECT_EQ(entry.FindChild(L"spaced")->ChildValue(), L"  x  ");
    EXPECT_EQ(entry.FindChild(L"empty")->ChildValue(), L"");
    EXPECT_EQ(entry.FindChild(L"nothing"), nullptr);
}

TEST(XmlDocumentTest, ChildValueIsTheFirstTextOrCData)
{
    XmlDocument document = ParseText(L"<r><e>first<b>bold</b>second</e><c><i/><![CDATA[cd]]>after</c></r>");
    const XmlNode* root = document.Root();
    ASSERT_NE(root, nullptr);
    // ChildValue takes the first text or CDATA child: "first" in e, and in c the element i is
    // passed over and the CDATA "cd" is taken.
    EXPECT_EQ(root->FindChild(L"e")->ChildValue(), L"first");
    EXPECT_EQ(root->FindChild(L"c")->ChildValue(), L"cd");
}

TEST(XmlDocumentTest, ByteOrderMarkAndEmptyAndBrokenInput)
{
    // A leading 0xFEFF byte order mark is skipped.
    std::wstring withMark = std::wstring(1, wchar_t(0xFEFF)) + L"<r><e>x</e></r>";
    ASSERT_NE(ParseText(withMark).Root(), nullptr);
    EXPECT_EQ(ParseText(withMark).Root()->FindChild(L"e")->ChildValue(), L"x");

    XmlDocument empty;
    // Null or empty input gives a document with no root.
    empty.ParseUtf16(nullptr, 0);
    EXPECT_EQ(empty.Root(), nullptr);
    EXPECT_EQ(ParseText(L"").Root(), nullptr);

    // What was read before a fault stays.
    XmlDocument broken = ParseText(L"<r><e>ok</e><f>text</g></r>");
    EXPECT_FALSE(broken.Complete());
    ASSERT_NE(broken.Root(), nullptr);
    EXPECT_EQ(broken.Root()->FindChild(L"e")->ChildValue(), L"ok");

    // An odd last byte is ignored.
    std::wstring text = L"<r><e>y</e></r>";
    // Two bytes per character, as wchar_t is on Windows; the pushed '?' makes the byte count odd.
    std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()) + text.size() * 2);
    bytes.push_back('?');
    XmlDocument odd;
    odd.ParseUtf16(bytes.data(), bytes.size());
    ASSERT_NE(odd.Root(), nullptr);
    EXPECT_EQ(odd.Root()->FindChild(L"e")->ChildValue(), L"y");
}

// The reader comes from the system folder: a file of that name beside the program is never loaded.
TEST(XmlDocumentTest, PlantedReaderBesideTheProgramIsIgnored)
{
    wchar_t program[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring planted(program, length);
    // The directory of the running program plus the reader's library file name.
    planted = planted.substr(0, planted.find_last_of(L'\\') + 1) + L"xmllite.dll";
    {
        // CREATE_NEW fails if the file already exists, and the assert below then stops the test.
        const Common::UniqueHandle file(
            CreateFileW(planted.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
        const char junk[] = "MZ not a library";
        DWORD written = 0;
        WriteFile(file.Get(), junk, sizeof(junk), &written, nullptr);
    }

    XmlDocument document = ParseText(L"<r><e>x</e></r>");
    // Deleted before any assert, so a failing check cannot leave the planted file behind.
    DeleteFileW(planted.c_str());
    ASSERT_NE(document.Root(), nullptr);
    EXPECT_EQ(document.Root()->FindChild(L"e")->ChildValue(), L"x");
}

TEST(XmlDocumentTest, LeadingIntegers)
{
    const struct
    {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"12", 12},
        {L" 7", 7},
        {L"-3", -3},
        {L"+4", 4},
        {L"12abc", 12},
        {L"abc", 0},
        {L"", 0},
        {L"-", 0},
        {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},
    };
    // Leading white space and one sign are read, then digits up to the first other character; no
    // digits gives 0, and values out of range saturate to INT_MAX or INT_MIN.
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << "text: " << testing::PrintToString(std::wstring(c.text));
}

// ---------------------------------------------------------------------------------------------
// Token key

TEST(TokenKeyTest, KnownValues)
{
    const struct
    {
        std::wstring token;
        uint32_t key;
    } cases[] = {
        {L"", 0x0u},
        {L"A", 0x9E3779FAu},
        {L"Hello", 0x2D315363u},
        {L"a < b", 0x745E3851u},
        {L"Files: %1%", 0xBA13AE1Eu},
        {L"\u00E9t\u00E9", 0xFBE82CA8u},
        {L"Ny", 0xCD94A074u},
        {L"OA", 0xCD94A074u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenKey(c.token), c.key) << testing::PrintToString(c.token);
}

// ---------------------------------------------------------------------------------------------
// Locales

TEST(LocaleTest, PluralRules)
{
    Locale plain(LocaleInfo{});
    Locale_fr french(LocaleInfo{});
    const struct
    {
        int64_t count;
        PluralIndex plainForm;
        PluralIndex frenchForm;
    } cases[] = {
        {1, 0, 0}, {0, 1, 0}, {2, 1, 1}, {-1, 1, 0}, {-2, 1, 0}, {5, 1, 1}, {INT64_MIN, 1, 0}, {INT64_MAX, 1, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(plain.GetPluralIndex(c.count), c.plainForm) << "count " << c.count;
        EXPECT_EQ(french.GetPluralIndex(c.count), c.frenchForm) << "count " << c.count;
    }
}

TEST(LocaleTest, StdLocale)
{
    LocaleInfo info;
    info.localeName = L"C";
    // The locale name is handed to the standard library: "C" works, an unknown name throws
    // std::runtime_error, and an empty name does not throw.
    EXPECT_EQ(Locale(info).GetStdLocale().name(), "C");
    info.localeName = L"no-such-locale-name";
    EXPECT_THROW(Locale(info).GetStdLocale(), std::runtime_error);
    info.localeName.clear();
    EXPECT_NO_THROW(Locale(info).GetStdLocale());
}

// ---------------------------------------------------------------------------------------------
// Localizer

const wchar_t ThreeLocales[] =
    L"<locales>"
    L"<locale id='1' string-id='en' name='English' locale-name='C' nplurals='2'/>"
    L"<locale id='2' string-id='de' name='Deutsch' nplurals='3'><default/></locale>"
    L"<language id='3' string-id='fr' name='Fran&#231;ais' nplurals='2'><default/></language>"
    L"</locales>";

// de has three forms (de, de_2, de_3) for "%1% files"; the other entries cover a single form, a
// missing token, a repeated token, escaped markup against CDATA, and an element inside text.
const wchar_t Strings[] =
    L"<strings>"
    L"<s><token>Hello</token><de>Hallo</de><fr>Bonjour</fr><en>Hi</en></s>"
    L"<s><token>%1% files</token><de>%1% Datei</de><de_2>%1% Dateien</de_2><de_3>%1% Dateien (3)</de_3>"
    L"<fr>%1% fichier</fr><fr_2>%1% fichiers</fr_2></s>"
    L"<s><token>Only one form</token><de>Nur eine</de><fr>Une seule</fr></s>"
    L"<s><de>No token</de><fr>Sans jeton</fr></s>"
    L"<s><token>Twice</token><de>First</de><fr>Premier</fr></s>"
    L"<s><token>Twice</token><de>Second</de><fr>Second</fr></s>"
    L"<s><token>Markup</token><de>ein &lt;b&gt;fettes&lt;/b&gt; Wort</de><fr><![CDATA[un mot <b>gras</b>]]></fr></s>"
    L"<s><token>Mixed</token><de>nur <b>der</b> erste Text</de></s>"
    L"</strings>";

struct LocalizerFixture : testing::Test
{
    void Load(const std::wstring& locales, const std::wstring& strings = Strings)
    {
        // An empty locales text writes no localization.xml, so Load(L"") leaves the localizer
        // without a locale file.
        if (!locales.empty())
            storage->PutUtf16(L"localization.xml", locales);
        storage->PutUtf16(L"string.xml", strings);
        // Connected before SetStorage, so a signal raised while loading would be counted; the
        // tests show loading raises none.
        connection = localizer.ConnectLocaleChanged([this](boost::shared_ptr<ILocale> locale) {
            ++signals;
            signalled = locale;
        });
        localizer.SetStorage(storage);
    }

    boost::shared_ptr<MemoryStorage> storage{new MemoryStorage};
    Localizer localizer;
    // Declared after localizer, so it is destroyed first and disconnects before the lambda's this
    // can dangle.
    boost::signals2::scoped_connection connection;
    int signals = 0;
    boost::shared_ptr<ILocale> signalled;
};

TEST_F(LocalizerFixture, LastDefaultLocaleIsCurrentAndAllAreListed)
{
    EXPECT_FALSE(localizer.HasStorage());
    Load(ThreeLocales);
    EXPECT_TRUE(localizer.HasStorage());
    EXPECT_EQ(signals, 0);
    ASSERT_TRUE(localizer.GetCurrentLocale());
    // Both de and fr are marked default, and the later one, id 3, becomes current; the third entry
    // is read although its element is named language.
    EXPECT_EQ(localizer.GetCurrentLocaleId(), 3);
    EXPECT_EQ(localizer.GetCurrentLocale()->GetName(), L"Fran\u00E7ais");

    std::vector<boost::shared_ptr<ILocale>> enabled = localizer.GetEnabledLocales();
    ASSERT_EQ(enabled.size(), 3u);
    EXPECT_EQ(enabled[0]->GetId(), 1);
    EXPECT_EQ(enabled[0]->GetStringId(), L"en");
    EXPECT_EQ(enabled[0]->GetPluralCount(), 2);
    EXPECT_EQ(enabled[1]->GetId(), 2);
    EXPECT_EQ(enabled[2]->GetId(), 3);
    // The locale-name attribute is the name passed to the standard library.
    EXPECT_EQ(enabled[0]->GetStdLocale().name(), "C");
}

TEST_F(LocalizerFixture, DisabledLocalesAreKnownButNotOffered)
{
    Load(L"<locales><locale id='1' string-id='en'><disabled/></locale>"
         L"<locale id='2' string-id='de' nplurals='2'><default/></locale>"
         L"<locale id='3' string-id='fr'><disabled>no</disabled></locale></locales>");
    std::vector<boost::shared_ptr<ILocale>> enabled = localizer.GetEnabledLocales();
    // Any disabled child disables a locale, even one whose text is "no", so only id 2 is offered.
    ASSERT_EQ(enabled.size(), 1u);
    EXPECT_EQ(enabled[0]->GetId(), 2);
    localizer.SetCurrentLocale(1);  // known, so it can still be chosen
    EXPECT_EQ(localizer.GetCurrentLocaleId(), 1);
    EXPECT_TRUE(localizer.GetCurrentLocale()->IsDisabled());
}

TEST_F(LocalizerFixture, OnlyTheExactCodeFrGetsTheFrenchRule)
{
    Load(L"<locales><l id='1' string-id='fr'/><l id='2' string-id='FR'/><l id='3' string-id='fr-CA'/>"
         L"<l id='4'/><l id='5x' nplurals='bad'/></locales>");
    std::vector<boost::shared_ptr<ILocale>> locales = localizer.GetEnabledLocales();
    ASSERT_EQ(locales.size(), 5u);
    // Only the exact code "fr" gets the French rule; "FR", "fr-CA" and no code get the plain rule.
    EXPECT_NE(dynamic_cast<Locale_fr*>(locales[0].get()), nullptr);
    for (size_t i = 1; i < locales.size(); ++i)
    {
        EXPECT_EQ(dynamic_cast<Locale_fr*>(locales[i].get()), nullptr) << i;
        EXPECT_NE(dynamic_cast<Locale*>(locales[i].get()), nullptr) << i;
    }
    // French: 0 and 1 take form 0; plain below: 0 takes form 1.
    EXPECT_EQ(locales[0]->GetPluralIndex(0), 0u);
    EXPECT_EQ(locales[0]->GetPluralIndex(1), 0u);
    EXPECT_EQ(locales[0]->GetPluralIndex(2), 1u);
    EXPECT_EQ(locales[1]->GetPluralIndex(1), 0u);
    EXPECT_EQ(locales[1]->GetPluralIndex(0), 1u);
    EXPECT_EQ(locales[1]->GetPluralIndex(2), 1u);
    // Missing attributes read as 0 and empty; numbers as their leading digits.
    EXPECT_EQ(locales[3]->GetStringId(), L"");
    EXPECT_EQ(locales[3]->GetName(), L"");
    EXPECT_EQ(locales[3]->GetPluralCount(), 0);
    // "5x" reads as 5 by its leading digits, and "bad" as 0.
    EXPECT_EQ(locales[4]->GetId(), 5);
    EXPECT_EQ(locales[4]->GetPluralCount(), 0);
    // No locale is marked default, so none is current.
    EXPECT_FALSE(localizer.GetCurrentLocale());
}

TEST_F(LocalizerFixture, TranslationsOfTheCurrentLocaleWithPluralForms)
{
    Load(ThreeLocales);
    localizer.SetCurrentLocale(2);  // de, three forms
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hallo");
    // Form 0 is the bare code element; form 1 is read from the element with the suffix _2, so 0
    // and 7 give de_2, and the plain rule never reaches de_3.
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 1), L"%1% Datei");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 0), L"%1% Dateien");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 7), L"%1% Dateien");
    // Form 0 is there, the plural form is not: the token comes back, not form 0.
    EXPECT_EQ(localizer.TranslatePlural(L"Only one form", 2), L"Only one form");
    EXPECT_EQ(localizer.TranslatePlural(L"Only one form", 1), L"Nur eine");
    // An entry without token is skipped; the later of two entries wins.
    EXPECT_EQ(localizer.Translate(L"No token"), L"No token");
    EXPECT_EQ(localizer.Translate(L"Twice"), L"Second");
    EXPECT_EQ(localizer.Translate(L"Markup"), L"ein <b>fettes</b> Wort");
    // Only the first text child, "nur ", is kept; the bold element and the text after it are lost.
    EXPECT_EQ(localizer.Translate(L"Mixed"), L"nur ");  // the first text child only

    localizer.SetCurrentLocale(3);  // fr: 0 and 1 take form 0
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Bonjour");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 0), L"%1% fichier");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 1), L"%1% fichier");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 2), L"%1% fichiers");
    EXPECT_EQ(localizer.Translate(L"Markup"), L"un mot <b>gras</b>");
    // The fr entry has no translation for Mixed, so the token comes back.
    EXPECT_EQ(localizer.Translate(L"Mixed"), L"Mixed");
}

TEST_F(LocalizerFixture, MissingTokensAreReturnedAndRecorded)
{
    Load(ThreeLocales);
    EXPECT_EQ(localizer.Translate(L"Unknown text"), L"Unknown text");
    // Tokens are compared exactly, so " Hello" differs from "Hello".
    EXPECT_EQ(localizer.Translate(L" Hello"), L" Hello");  // white space counts
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Bonjour");
    EXPECT_EQ(localizer.TranslatePlural(L"Only one form", 3), L"Only one form");
    const std::set<std::wstring> expected = {L"Unknown text", L" Hello", L"Only one form"};
    // Tokens without a translation, including a missing plural form, are recorded; the found
    // "Hello" is not, and the set keeps each token once.
    EXPECT_EQ(localizer.GetMissingTokens(), expected);
}

TEST_F(LocalizerFixture, LocaleChangeSignalsOnlyWhenEffective)
{
    Load(ThreeLocales);
    // Number of times string.xml has been read so far, to show below when the strings are
    // reloaded.
    const int loads = storage->requests[L"string.xml"];
    // Setting the locale that is already current, or an unknown id, neither signals nor reloads
    // the strings.
    localizer.SetCurrentLocale(3);   // already current
    localizer.SetCurrentLocale(42);  // unknown
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(storage->requests[L"string.xml"], loads);
    EXPECT_EQ(localizer.GetCurrentLocaleId(), 3);

    localizer.SetCurrentLocale(1);
    EXPECT_EQ(signals, 1);
    // An effective change reloads string.xml once and signals once with the new locale.
    EXPECT_EQ(storage->requests[L"string.xml"], loads + 1);
    ASSERT_TRUE(signalled);
    EXPECT_EQ(signalled->GetId(), 1);
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hi");
}

// Translations are kept under the token key: two tokens with one key share one slot, the later wins.
TEST_F(LocalizerFixture, TokensWithTheSameKeyShareATranslation)
{
    Load(ThreeLocales, L"<s><e><token>Ny</token><fr>un</fr></e><e><token>OA</token><fr>deux</fr></e></s>");
    // Both tokens key to one slot, and the later entry's "deux" replaces "un" for either.
    EXPECT_EQ(localizer.Translate(L"Ny"), L"deux");
    EXPECT_EQ(localizer.Translate(L"OA"), L"deux");
}

// Without a current locale nothing breaks: texts stay untranslated until a locale is chosen.
TEST_F(LocalizerFixture, NoLocalizationFile)
{
    Load(L"");
    EXPECT_FALSE(localizer.GetCurrentLocale());
    // Without a locale file the current id is NoLocaleId; setting 0 or NoLocaleId below changes
    // nothing and raises no signal.
    EXPECT_EQ(localizer.GetCurrentLocaleId(), Localizer::NoLocaleId);
    EXPECT_TRUE(localizer.GetEnabledLocales().empty());
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hello");
    EXPECT_EQ(localizer.TranslatePlural(L"%1% files", 2), L"%1% files");
    localizer.SetCurrentLocale(0);
    localizer.SetCurrentLocale(Localizer::NoLocaleId);
    EXPECT_EQ(signals, 0);
}

TEST_F(LocalizerFixture, NoLocaleMarkedDefault)
{
    Load(L"<locales><locale id='0' string-id='de' nplurals='2'/><locale id='5' string-id='fr'/></locales>");
    EXPECT_FALSE(localizer.GetCurrentLocale());
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hello");
    // 0 is an ordinary id here, so choosing it takes effect and raises a signal.
    localizer.SetCurrentLocale(0);  // id 0 is a real id
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(localizer.GetCurrentLocaleId(), 0);
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hallo");
}

TEST_F(LocalizerFixture, NoStringFileOrNoRoot)
{
    storage->PutUtf16(L"localization.xml", ThreeLocales);
    // Without string.xml a locale can be current, but every text stays untranslated.
    localizer.SetStorage(storage);  // no string.xml
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hello");
    // A file holding only a comment has no root; the reload on the locale change finds no entries.
    storage->PutUtf16(L"string.xml", L"<!-- nothing -->");
    localizer.SetCurrentLocale(2);
    EXPECT_EQ(localizer.Translate(L"Hello"), L"Hello");
}

// The form count comes from the file unchecked: small, zero, negative or huge counts never index out of
// range; the singular form stays usable and a plural form the count excludes comes back as the token.
TEST(LocalizerPluralCountTest, FormCountsFromTheFile)
{
    const struct
    {
        const wchar_t* nplurals;
        bool pluralFound;
    } cases[] = {
        {L"", false}, {L"0", false}, {L"1", false}, {L"-5", false}, {L"2", true}, {L"2147483647", true},
    };
    for (const auto& c : cases)
    {
        boost::shared_ptr<MemoryStorage> storage(new MemoryStorage);
        std::wstring attribute = *c.nplurals ? std::wstring(L" nplurals='") + c.nplurals + L"'" : L"";
        storage->PutUtf16(L"localization.xml",
                          L"<l><locale id='1' string-id='de'" + attribute + L"><default/></locale></l>");
        storage->PutUtf16(L"string.xml", L"<s><e><token>%1% file</token><de>%1% Datei</de><de_2>%1% Dateien</de_2>"
                                         L"<de_02>wrong</de_02><de_1>wrong</de_1></e></s>");
        Localizer localizer;
        localizer.SetStorage(storage);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.nplurals)));
        EXPECT_EQ(localizer.Translate(L"%1% file"), L"%1% Datei");
        EXPECT_EQ(localizer.TranslatePlural(L"%1% file", 1), L"%1% Datei");
        EXPECT_EQ(localizer.TranslatePlural(L"%1% file", 2), c.pluralFound ? L"%1% Dateien" : L"%1% file");
        // Under the plain rule -1 takes form 1, like 2.
        EXPECT_EQ(localizer.TranslatePlural(L"%1% file", -1), c.pluralFound ? L"%1% Dateien" : L"%1% file");
    }
}

}  // namespace
