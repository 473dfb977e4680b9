#include "gui_framework/file_system_storage.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace GuiFramework {

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// The root and the name joined (a separator only between a non-empty root and a name that does not start
// with one), then normalised: "." dropped, "x/.." pairs removed, forward slashes.
std::filesystem::path JoinNormalised(const std::wstring& root, const std::wstring& name)
{
    std::wstring joined = root;
    if (!root.empty() && !name.empty() && !IsSeparator(name[0]) && !IsSeparator(root.back()))
        joined += L'/';
    joined += name;
    std::replace(joined.begin(), joined.end(), L'\\', L'/');
    std::filesystem::path normal = std::filesystem::path(joined).lexically_normal();
    // "a/b/.." normalises to "a/": keep the folder's name without the separator.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

std::wstring Generic(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    std::replace(text.begin(), text.end(), L'\\', L'/');
    return text;
}

// True when every component of the root begins the path (the path is the root or lies below it). An
// empty root stands for the current folder: the path must then be relative and not climb out of it.
bool IsInside(const std::filesystem::path& path, const std::wstring& root)
{
    if (root.empty())
    {
        if (path.has_root_name() || path.has_root_directory())
            return false;
        return path.empty() || *path.begin() != L"..";
    }
    const std::filesystem::path rootPath = std::filesystem::path(root).lexically_normal();
    auto p = path.begin();
    for (auto r = rootPath.begin(); r != rootPath.end(); ++r)
    {
        if (r->empty())  // the trailing "" of a root that ends with a separator
            continue;
        if (p == path.end() || _wcsicmp(p->c_str(), r->c_str()) != 0)
            return false;
        ++p;
    }
    return true;
}

}  // namespace

void FileSystemItem::Unmap()
{
    m_view.Reset();
    m_mapping.Reset();
    m_file.Reset();
    m_size = 0;
}

bool FileSystemItem::Map(const std::wstring& path)
{
    Unmap();
    m_file.Reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
    LARGE_INTEGER size = {};
    if (!m_file || !GetFileSizeEx(m_file.Get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > std::numeric_limits<uint32_t>::max())
    {
        Unmap();
        return false;
    }
    m_mapping.Reset(CreateFileMappingW(m_file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (m_mapping)
        m_view.Reset(MapViewOfFile(m_mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!m_view)
    {
        Unmap();
        return false;
    }
    m_size = static_cast<uint32_t>(size.QuadPart);
    return true;
}

void FileSystemStorage::SetRoot(const std::wstring& path)
{
    m_root = Generic(JoinNormalised(L"", path));
}

std::wstring FileSystemStorage::ResolvePath(const std::wstring& name) const
{
    try
    {
        const std::filesystem::path path = JoinNormalised(m_root, name);
        if (!IsInside(path, m_root))
            return std::wstring();
        return Generic(path);
    }
    catch (const std::exception&)
    {
        return std::wstring();
    }
}

StorageItemPtr FileSystemStorage::GetItem(std::wstring name)
{
    boost::shared_ptr<FileSystemItem> item = boost::make_shared<FileSystemItem>();
    const std::wstring path = ResolvePath(name);
    if (!path.empty())
        item->Map(path);
    return item;
}

}  // namespace GuiFramework
