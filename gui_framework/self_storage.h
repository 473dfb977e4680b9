// Page storage over a module's own resources (type 23, RT_HTML). The resource of the name "x/y.htm" under
// the root "Velk" is "/Velk/x/y.htm"; resource names compare without regard to case.
#pragma once

#include "gui_framework/storage.h"

#include <boost/noncopyable.hpp>

#include <windows.h>

namespace GuiFramework {

// A view of a resource's bytes inside the loaded module; owns nothing.
class SelfStorageItem : public IStorageItem, boost::noncopyable
{
public:
    SelfStorageItem() = default;
    SelfStorageItem(const unsigned char* data, uint32_t size) : m_data(data), m_size(size) {}

    uint32_t GetSize() const override { return m_size; }
    const unsigned char* GetData() const override { return m_data; }

private:
    const unsigned char* m_data = nullptr;
    uint32_t m_size = 0;
};

class SelfStorage : public IStorage, boost::noncopyable
{
public:
    SelfStorage(HINSTANCE instance, std::wstring root);

    StorageItemPtr GetItem(std::wstring name) override;

    // "/" + root + name, with "/" put in front of a name that does not start with it.
    std::wstring ResourceName(std::wstring name) const;

private:
    HINSTANCE m_instance;
    std::wstring m_root;
};

}  // namespace GuiFramework
