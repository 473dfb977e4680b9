#include "app/result_fragments.h"

#include <sstream>

#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include "app/html_text.h"

namespace
{

// The boost.format pattern of a found path's line. Its one placeholder is split out once, and each line
// is the text before it, the escaped path and the text after it: what the pattern formats, without
// parsing it again for every one of many thousand lines.
const wchar_t kPathLinePattern[] = L"<p class=\"path\">%1%</p>";

void WritePathLines(std::wstring& out, const std::vector<std::wstring>& paths)
{
    static const std::wstring pattern(kPathLinePattern);
    static const size_t placeholder = pattern.find(L"%1%");
    size_t size = 0;
    for (const std::wstring& path : paths)
        size += pattern.size() + path.size();
    out.reserve(out.size() + size);
    for (const std::wstring& path : paths) {
        out.append(pattern, 0, placeholder);
        AppendEscapedHtml(out, path);
        out.append(pattern, placeholder + 3, std::wstring::npos);
    }
}

}  // namespace

std::wstring ProductRowFragment(const RemovalTool::FoundProductRow& row, const TranslateFunction& translate)
{
    const std::wstring versionLabel = translate(L"version");
    const std::wstring codeLabel = translate(L"product code:");
    const std::wstring foundLabel = translate(L" found:");
    const std::wstring empty;
    const std::wstring& name = row.size() > 0 ? row[0] : empty;
    const std::wstring& code = row.size() > 1 ? row[1] : empty;
    const std::wstring& version = row.size() > 2 ? row[2] : empty;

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
                                   const RemovalTool::FoundRegistryEntries& entries,
                                   const TranslateFunction& translate)
{
    std::wstring fragment;
    for (const RemovalTool::FoundProductRow& row : products)
        fragment += ProductRowFragment(row, translate);
    if (!files.empty()) {
        fragment += L"<p>" + translate(L"Files and folders found:") + L"</p>";
        WritePathLines(fragment, files);
    }
    if (!entries.empty()) {
        fragment += L"<p>" + translate(L"Registry keys found:") + L"</p>";
        WritePathLines(fragment, entries);
    }
    return fragment;
}

std::wstring NotDeletedFilesFragment(const RemovalTool::FailedDeletions& failed, const TranslateFunction& translate)
{
    std::wostringstream stream;
    stream << L"<p>" << translate(L"Files which have not been deleted:") << L"</p>";
    // The label becomes part of the pattern: a "%" in a translation is written as it stands.
    std::wstring label = translate(L"Error code:");
    std::wstring quotedLabel;
    for (wchar_t c : label) {
        quotedLabel += c;
        if (c == L'%')
            quotedLabel += L'%';
    }
    const std::wstring pattern =
        L"<p><span class=\"path\">%1%.</span> <span class=\"error-code\">" + quotedLabel + L" %2%.</span></p>";
    for (const auto& entry : failed) {
        stream << (boost::wformat(pattern) % EscapeHtml(entry.first) %
                   boost::lexical_cast<std::wstring>(static_cast<unsigned long>(entry.second))).str();
    }
    return stream.str();
}
