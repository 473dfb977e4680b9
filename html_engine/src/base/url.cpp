/*
 * Resolves a link against a base URL. ResolveUrl trims spaces and tabs from the link and returns
 * the link as it is when it carries its own scheme. Otherwise it splits the base into a head
 * (scheme and authority, measured by PrefixLength) and a path. It joins the link's path to the
 * base's directory, or uses it in place of the base's path, collapses "." and ".." segments with
 * Normalize, then puts the head in front and the link's query and fragment behind.
 */
#include "html_engine/src/base/url.h"

#include <vector>

namespace html_engine {

namespace {

// Length of "scheme:" (and "//authority") at the start, 0 when there is none.
size_t PrefixLength(const std::wstring& url)
{
    size_t colon = url.find(L':');
    if (colon == std::wstring::npos || colon < 2)  // "c:" style drive letters count as paths
        return 0;
    // A scheme is at least two characters before the colon, all letters, digits, '+', '-' or '.':
    // "a b:c" gives 0.
    for (size_t i = 0; i < colon; ++i)
    {
        wchar_t c = url[i];
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'+' ||
              c == L'-' || c == L'.'))
            return 0;
    }
    size_t end = colon + 1;
    if (url.compare(end, 2, L"//") == 0)
    {
        size_t slash = url.find(L'/', end + 2);
        end = slash == std::wstring::npos ? url.size() : slash;
    }
    return end;
}

std::wstring Normalize(const std::wstring& path)
{
    bool absolute = !path.empty() && path[0] == L'/';
    std::vector<std::wstring> parts;
    size_t i = 0;
    bool trailingSlash = !path.empty() && path.back() == L'/';
    // Runs up to size() inclusive so the segment after the last slash is visited. Empty and "."
    // segments are dropped.
    while (i <= path.size())
    {
        size_t next = path.find(L'/', i);
        if (next == std::wstring::npos)
            next = path.size();
        std::wstring seg = path.substr(i, next - i);
        if (seg == L"..")
        {
            // A ".." removes the last kept segment. With none left, an absolute path stays at the
            // root and a relative one keeps the "..": "../a" stays "../a", "/../a" gives "/a".
            if (!parts.empty() && parts.back() != L"..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(seg);
        }
        else if (!seg.empty() && seg != L".")
        {
            parts.push_back(seg);
        }
        i = next + 1;
    }
    // A path ending in a "." or ".." segment names a directory, so the result ends in a slash:
    // "a/b/.." gives "a/".
    if (!path.empty() && (path.back() == L'.' && (path.size() == 1 || path[path.size() - 2] == L'/' ||
                                                  path.compare(path.size() - 2, 2, L"..") == 0)))
        trailingSlash = true;
    std::wstring out = absolute ? L"/" : L"";
    for (size_t k = 0; k < parts.size(); ++k)
    {
        if (k)
            out += L'/';
        out += parts[k];
    }
    // An empty result gets no extra slash: "/a/.." gives "/".
    if (trailingSlash && !parts.empty())
        out += L'/';
    return out;
}

}  // namespace

std::wstring ResolveUrl(const std::wstring& base, const std::wstring& relative)
{
    std::wstring rel = relative;
    while (!rel.empty() && (rel.front() == L' ' || rel.front() == L'\t'))
        rel.erase(rel.begin());
    while (!rel.empty() && (rel.back() == L' ' || rel.back() == L'\t'))
        rel.pop_back();
    if (PrefixLength(rel) > 0)
        return rel;
    size_t prefix = PrefixLength(base);
    std::wstring head = base.substr(0, prefix);
    std::wstring basePath = base.substr(prefix);
    // Query and fragment of the base do not take part.
    size_t q = basePath.find_first_of(L"?#");
    if (q != std::wstring::npos)
        basePath.erase(q);
    // An empty link gives the base unchanged, its query and fragment included.
    if (rel.empty())
        return base;
    std::wstring suffix;
    size_t rq = rel.find_first_of(L"?#");
    if (rq != std::wstring::npos)
    {
        suffix = rel.substr(rq);
        rel.erase(rq);
    }
    std::wstring path;
    // A link of only a query or fragment keeps the base's path and takes its own suffix.
    if (rel.empty())
        path = basePath;
    else if (rel[0] == L'/')
        path = rel;
    else
    {
        // The directory is the base path up to and including its last slash: base "/a/b/c.html"
        // with link "d/e.css" gives "/a/b/d/e.css".
        size_t slash = basePath.rfind(L'/');
        std::wstring dir = slash == std::wstring::npos ? std::wstring() : basePath.substr(0, slash + 1);
        path = dir + rel;
    }
    return head + Normalize(path) + suffix;
}

}  // namespace html_engine
