/*
 * Serves page files from the module's RT_HTML resources. GetItem turns the name into a resource
 * path with ResourceName, then finds, loads and locks the resource. It wraps the bytes in a
 * SelfStorageItem that points into the module, and a resource that is not found, not loaded or
 * empty gives an empty item.
 */
#include "gui_framework/self_storage.h"

#include <boost/make_shared.hpp>

namespace GuiFramework {

namespace {
const WORD kHtmlResourceType = 23;  // RT_HTML
}  // namespace

SelfStorage::SelfStorage(HINSTANCE instance, std::wstring root) : m_instance(instance), m_root(std::move(root)) {}

std::wstring SelfStorage::ResourceName(std::wstring name) const
{
    if (name.empty() || name[0] != L'/')
        name.insert(name.begin(), L'/');
    // Root "Velk" with name "x" or "/x" gives "/Velk/x"; an empty name gives "/Velk/".
    return L"/" + m_root + name;
}

StorageItemPtr SelfStorage::GetItem(std::wstring name)
{
    const std::wstring resourceName = ResourceName(std::move(name));
    HRSRC resource = FindResourceW(m_instance, resourceName.c_str(), MAKEINTRESOURCEW(kHtmlResourceType));
    if (resource)
    {
        HGLOBAL loaded = LoadResource(m_instance, resource);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        const DWORD size = SizeofResource(m_instance, resource);
        if (data && size != 0)
            return boost::make_shared<SelfStorageItem>(static_cast<const unsigned char*>(data), size);
    }
    return boost::make_shared<SelfStorageItem>();
}

}  // namespace GuiFramework
