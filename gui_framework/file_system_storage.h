// Page storage over a folder on disk. Names are joined to the root and normalised; a name that leads
// outside the root, a missing, unreadable or empty file all give the empty item.
#pragma once

#include "gui_framework/storage.h"

#include <boost/noncopyable.hpp>

#include <windows.h>

#include "common/win_handles.h"

namespace GuiFramework {

// One file mapped read-only for the item's lifetime; default-constructed it is the empty item.
class FileSystemItem : public IStorageItem, boost::noncopyable
{
public:
    FileSystemItem() = default;

    // Opens and maps the whole file; false (and the item stays empty) when that cannot be done.
    bool Map(const std::wstring& path);

    uint32_t GetSize() const override { return m_size; }
    const unsigned char* GetData() const override { return static_cast<const unsigned char*>(m_view.Get()); }

private:
    void Unmap();

    Common::UniqueHandle m_file;
    Common::UniqueHandle m_mapping;
    Common::MappedView m_view;
    uint32_t m_size = 0;
};

class FileSystemStorage : public IStorage
{
public:
    FileSystemStorage() = default;

    void SetRoot(const std::wstring& path);
    const std::wstring& GetRoot() const { return m_root; }

    StorageItemPtr GetItem(std::wstring name) override;

    // The normalised path of a name (forward slashes), or the empty string when it leads outside the root.
    std::wstring ResolvePath(const std::wstring& name) const;

private:
    std::wstring m_root;  // normalised, generic form
};

}  // namespace GuiFramework
