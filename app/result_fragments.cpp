/*
 * Builds the HTML for the results list. Found products, files and registry keys go through one
 * template, WriteSearchResults, that writes either to a wide string or to UTF-8 bytes. Failed
 * deletions come out as a formatted wide string. Every path, product code and version is escaped
 * before it enters the markup.
 */
#include "app/result_fragments.h"

#include <sstream>

#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include "app/html_text.h"
#include "gui_framework/jquery/byte_buffer.h"

namespace {

// The boost.format pattern of a found path's line. Its one placeholder is split out once, and each line
// is the text before it, the escaped path and the text after it: what the pattern formats, without
// parsing it again for every one of many thousand lines.
const wchar_t kPathLinePattern[] = L"<p class=\"path\">%1%</p>";

// Where the fragment's pieces go: a wide string, or UTF-8 bytes as the engine takes them.
class WideText
{
public:
    explicit WideText(std::wstring& out) : m_out(out) {}
    void Reserve(size_t units) { m_out.reserve(m_out.size() + units); }
    void Write(const wchar_t* data, size_t length) { m_out.append(data, length); }

private:
    std::wstring& m_out;
};

class Utf8Text
{
public:
    explicit Utf8Text(ByteBuffer& out) : m_out(out) {}
    void Reserve(size_t units) { m_out.Reserve(units); }
    // Each piece is converted to UTF-8 and appended at once; Reserve receives a count of wide
    // characters.
    void Write(const wchar_t* data, size_t length) { AppendUtf8(data, length, m_out); }

private:
    ByteBuffer& m_out;
};

template <typename Text>
void WritePathLines(Text& out, const std::vector<std::wstring>& paths)
{
    static const std::wstring pattern(kPathLinePattern);
    // Computed on the first call only: placeholder is 16 for this pattern, and the +3 below skips
    // the three characters of %1%.
    static const size_t placeholder = pattern.find(L"%1%");
    // An estimate, not a limit: "C:\a&b" reserves 23 + 6 = 29 but writes 16 + 10 + 4 = 30, since
    // "&" becomes "&amp;", and the string simply grows.
    size_t size = 0;
    for (const std::wstring& path : paths)
        size += pattern.size() + path.size();
    out.Reserve(size);
    for (const std::wstring& path : paths)
    {
        out.Write(pattern.data(), placeholder);
        WriteEscapedHtml(path, [&out](const wchar_t* data, size_t length) { out.Write(data, length); });
        out.Write(pattern.data() + placeholder + 3, pattern.size() - placeholder - 3);
    }
}

template <typename Text>
void WriteSearchResults(Text& out, const std::vector<RemovalTool::FoundProductRow>& products,
                        const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                        const TranslateFunction& translate)
{
    auto write = [&out](const std::wstring& text) { out.Write(text.data(), text.size()); };
    for (const RemovalTool::FoundProductRow& row : products)
        write(ProductRowFragment(row, translate));
    // A heading appears only when its list has entries; product rows come first and have none.
    if (!files.empty())
    {
        write(L"<p>" + translate(L"Files and folders found:") + L"</p>");
        WritePathLines(out, files);
    }
    if (!entries.empty())
    {
        write(L"<p>" + translate(L"Registry keys found:") + L"</p>");
        WritePathLines(out, entries);
    }
}

}  // namespace

std::wstring ProductRowFragment(const RemovalTool::FoundProductRow& row, const TranslateFunction& translate)
{
    const std::wstring versionLabel = translate(L"version");
    const std::wstring codeLabel = translate(L"product code:");
    const std::wstring foundLabel = translate(L" found:");
    const std::wstring empty;
    // A row shorter than three fields leaves the missing ones empty.
    const std::wstring& name = row.size() > 0 ? row[0] : empty;
    const std::wstring& code = row.size() > 1 ? row[1] : empty;
    const std::wstring& version = row.size() > 2 ? row[2] : empty;

    // With identity translation, {"Name", "{1}", "2.0"} gives <p><span>Name
    // found:</span><span>product code:</span>{1} <span>version</span> 2.0</p>.
    std::wstring fragment = L"<p><span>";
    fragment += EscapeHtml(translate(name));
    fragment += foundLabel;
    fragment += L"</span><span>";
    fragment += codeLabel;
    fragment += L"</span>";
    fragment += EscapeHtml(code);
    fragment += L" <span>";
    fragment += versionLabel;
    fragment += L"</span> ";
    fragment += EscapeHtml(version);
    fragment += L"</p>";
    return fragment;
}

std::wstring SearchResultsFragment(const std::vector<RemovalTool::FoundProductRow>& products,
                                   const RemovalTool::FoundFiles& files,
                                   const RemovalTool::FoundRegistryEntries& entries, const TranslateFunction& translate)
{
    std::wstring fragment;
    WideText out(fragment);
    WriteSearchResults(out, products, files, entries, translate);
    return fragment;
}

void AppendSearchResultsUtf8(ByteBuffer& html, const std::vector<RemovalTool::FoundProductRow>& products,
                             const RemovalTool::FoundFiles& files, const RemovalTool::FoundRegistryEntries& entries,
                             const TranslateFunction& translate)
{
    Utf8Text out(html);
    WriteSearchResults(out, products, files, entries, translate);
}

std::wstring NotDeletedFilesFragment(const RemovalTool::FailedDeletions& failed, const TranslateFunction& translate)
{
    std::wostringstream stream;
    stream << L"<p>" << translate(L"Files which have not been deleted:") << L"</p>";
    // The label becomes part of the pattern: a "%" in a translation is written as it stands.
    std::wstring label = translate(L"Error code:");
    std::wstring quotedLabel;
    // "50%" becomes "50%%", which boost::format prints back as "50%".
    for (wchar_t c : label)
    {
        quotedLabel += c;
        if (c == L'%')
            quotedLabel += L'%';
    }
    const std::wstring pattern =
        L"<p><span class=\"path\">%1%.</span> <span class=\"error-code\">" + quotedLabel + L" %2%.</span></p>";
    for (const auto& entry : failed)
    {
        // Example with identity translation: ("C:\t.txt", 5) gives <p><span
        // class="path">C:\t.txt.</span> <span class="error-code">Error code: 5.</span></p>. A "%"
        // inside a path is an argument here, not part of the pattern.
        stream << (boost::wformat(pattern) % EscapeHtml(entry.first) %
                   boost::lexical_cast<std::wstring>(static_cast<unsigned long>(entry.second)))
                      .str();
    }
    return stream.str();
}
