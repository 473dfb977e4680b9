// The texts the tool writes into its pages: result lines, failure lines and installer error messages.
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include "app/error_view.h"
#include "app/html_text.h"
#include "app/installer_error_text.h"
#include "app/result_fragments.h"
#include "gui_framework/jquery/byte_buffer.h"

namespace {

// This identity translation makes a fragment show its labels unchanged.
std::wstring Same(const std::wstring& text)
{
    return text;
}

// This translation brackets every string it receives, so the output reveals exactly which pieces
// were translated.
std::wstring Marked(const std::wstring& text)
{
    return L"[" + text + L"]";
}

TEST(ResultFragments, ProductRowJoinsItsPiecesWithNothingBetween)
{
    // The row's fields go in the order module name, product code, version.
    RemovalTool::FoundProductRow row = {L"Velk PDF 7", L"{11111111-2222-3333-4444-555555555555}", L"7.2.3.4"};
    EXPECT_EQ(L"<p><span>Velk PDF 7 found:</span><span>product code:</span>"
              L"{11111111-2222-3333-4444-555555555555} <span>version</span> 7.2.3.4</p>",
              ProductRowFragment(row, Same));
    // Labels and the module name pass through the translation; code and version do not.
    EXPECT_EQ(L"<p><span>[Velk PDF 7][ found:]</span><span>[product code:]</span>C <span>[version]</span> V</p>",
              ProductRowFragment({L"Velk PDF 7", L"C", L"V", L"ignored"}, Marked));
}

TEST(ResultFragments, SearchResultsWriteOnlyTheHeadersOfListsThatHaveEntries)
{
    // With all three lists empty, not even a header is written, so the result is the empty string.
    EXPECT_EQ(L"", SearchResultsFragment({}, {}, {}, Same));
    EXPECT_EQ(L"<p>Files and folders found:</p><p class=\"path\">C:\\a\\</p><p class=\"path\">C:\\a\\b.txt</p>",
              SearchResultsFragment({}, {L"C:\\a\\", L"C:\\a\\b.txt"}, {}, Same));
    EXPECT_EQ(L"<p>Registry keys found:</p><p class=\"path\">HKEY_CURRENT_USER\\Software\\Velk PDF 7</p>",
              SearchResultsFragment({}, {}, {L"HKEY_CURRENT_USER\\Software\\Velk PDF 7"}, Same));
    std::wstring all = SearchResultsFragment({{L"M", L"C", L"V"}}, {L"F"}, {L"R"}, Same);
    EXPECT_LT(all.find(L"M found:"), all.find(L"Files and folders found:"));
    EXPECT_LT(all.find(L"Files and folders found:"), all.find(L"Registry keys found:"));
}

TEST(ResultFragments, PathLinesAreWhatTheirFormatPatternGives)
{
    // Values that a format pattern would treat specially, or that need escaping, or none.
    const std::vector<std::wstring> paths = {L"C:\\100%\\a%1%b%%c\\", L"", L"%2%", L"&<>\"x\"", L"\x00E9\x20AC",
                                             std::wstring(300, L'p')};
    std::wstring expected = L"<p>Files and folders found:</p>";
    for (const std::wstring& path : paths)
        expected += (boost::wformat(L"<p class=\"path\">%1%</p>") % EscapeHtml(path)).str();
    EXPECT_EQ(expected, SearchResultsFragment({}, paths, {}, Same));
}

TEST(ResultFragments, TheUtf8TextIsTheWideTextAsTheEngineGetsIt)
{
    const std::vector<RemovalTool::FoundProductRow> rows = {{L"Velk PDF 7", L"{C}", L"7.0"}};
    // The path includes a surrogate pair, so the UTF-8 encoding must handle a character outside
    // the basic plane.
    const std::vector<std::wstring> files = {L"C:\\\x00E9\x20AC\xD83D\xDE00&.txt", L"C:\\a"};
    const std::vector<std::wstring> entries = {L"HKEY_CURRENT_USER\\X\\=\"<v>\""};
    // The three bits choose which lists are filled. For example, parts 5 (binary 101) uses the
    // rows and the entries but no files, so all eight combinations are compared.
    for (int parts = 0; parts < 8; ++parts)
    {
        const auto& r = parts & 1 ? rows : std::vector<RemovalTool::FoundProductRow>();
        const auto& f = parts & 2 ? files : std::vector<std::wstring>();
        const auto& e = parts & 4 ? entries : std::vector<std::wstring>();
        const std::wstring wide = SearchResultsFragment(r, f, e, Marked);
        ByteBuffer expected, utf8;
        // The expected bytes come from encoding the finished wide fragment in one pass. The direct
        // UTF-8 writer must produce exactly the same bytes.
        AppendUtf8(wide.data(), wide.size(), expected);
        AppendSearchResultsUtf8(utf8, r, f, e, Marked);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected.Data()), expected.Length()),
                  std::string(reinterpret_cast<const char*>(utf8.Data()), utf8.Length()))
            << "lists " << parts;
    }
}

TEST(ResultFragments, MachineDataIsEscapedLabelsAreNot)
{
    const std::wstring value = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{X}\\=\"<b>x</b>&amp;\"";
    // An already escaped "&amp;" in machine data is escaped again to "&amp;amp;", so it shows as
    // the literal text.
    EXPECT_EQ(L"<p>Registry keys found:</p><p class=\"path\">HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{X}\\="
              L"&quot;&lt;b&gt;x&lt;/b&gt;&amp;amp;&quot;</p>",
              SearchResultsFragment({}, {}, {value}, Same));
    EXPECT_EQ(L"<p><span>a &lt;b&gt; found:</span><span>product code:</span>&amp; <span>version</span> &quot;</p>",
              ProductRowFragment({L"a <b>", L"&", L"\""}, Same));
    RemovalTool::FailedDeletions failed = {{L"C:\\x&y<z>\\", 5}};
    // Each failed path is followed by a period, and that period is placed after the escaped text.
    EXPECT_NE(std::wstring::npos, NotDeletedFilesFragment(failed, Same).find(L"C:\\x&amp;y&lt;z&gt;\\."));
}

TEST(ResultFragments, FailuresInPathOrderWithUnsignedCodes)
{
    // The entries are given with b first but are expected in path order. The code 4294967295 must
    // print as an unsigned number, not as -1.
    RemovalTool::FailedDeletions failed = {{L"C:\\b.txt", 4294967295u}, {L"C:\\a.txt", 32}};
    EXPECT_EQ(
        L"<p>Files which have not been deleted:</p>"
        L"<p><span class=\"path\">C:\\a.txt.</span> <span class=\"error-code\">Error code: 32.</span></p>"
        L"<p><span class=\"path\">C:\\b.txt.</span> <span class=\"error-code\">Error code: 4294967295.</span></p>",
        NotDeletedFilesFragment(failed, Same));
    // A translated label with a percent sign stays as it is.
    auto percent = [](const std::wstring& text) { return text == L"Error code:" ? std::wstring(L"100% code:") : text; };
    // The substituted label is not treated as a format pattern, so "100%" passes through
    // untouched.
    EXPECT_NE(std::wstring::npos, NotDeletedFilesFragment({{L"p", 1}}, percent).find(L"100% code: 1."));
}

TEST(InstallerErrorText, TableCases)
{
    struct Case
    {
        unsigned int code;
        const wchar_t* text;
    };
    // Codes outside the table give an empty text. The checked cases include neighbours of listed
    // codes, 0, the largest unsigned value and 3010.
    const Case cases[] = {
        {1601, L"The Windows Installer Service could not be accessed. This can occur if the Windows Installer is not "
               L"correctly installed."},
        {1603, L"Fatal error during installation."},
        {1619, L"This installation package could not be opened."},
        {1620, L"This installation package could not be opened."},
        {1635, L"This update package could not be opened."},
        {1636, L"This update package could not be opened."},
        {1638, L"Another version of this product is already installed."},
        {1645, L"The Windows Installer does not permit installation from a Remote Desktop Connection."},
        {1600, L""},
        {1602, L""},
        {1642, L""},
        {1646, L""},
        {0, L""},
        {0xFFFFFFFFu, L""},
        {3010, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, GetInstallerErrorText(c.code)) << c.code;
}

TEST(InstallerErrorText, PopupMessage)
{
    EXPECT_EQ(L"Another version of this product is already installed.<br>Code: 1638",
              InstallerErrorMessage(1638, Same));
    // When the table has no text, the message falls back to "Installation error." followed by the
    // code.
    EXPECT_EQ(L"Installation error.<br>Code: 3010", InstallerErrorMessage(3010, Same));
    EXPECT_EQ(L"Installation error.<br>Code: -5", InstallerErrorMessage(-5, Same));
    // The code is printed as a signed int, so 0xC0000005 shows as -1073741819.
    EXPECT_EQ(L"Installation error.<br>Code: -1073741819", InstallerErrorMessage(static_cast<int>(0xC0000005u), Same));
    // Both the message text and the "Code:" label pass through the translation, but the number
    // does not.
    EXPECT_EQ(L"[Fatal error during installation.]<br>[Code:] 1603", InstallerErrorMessage(1603, Marked));
}

}  // namespace
