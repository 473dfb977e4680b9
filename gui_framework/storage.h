// Page storage: a named store of files (pages, style sheets, images, fonts, XML) handed out one file at a
// time as a block of bytes. A file that cannot be served comes back as an empty item (size 0, null data).
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace GuiFramework {

// One stored file. Items are held by boost::shared_ptr made from the concrete type.
struct IStorageItem
{
    virtual uint32_t GetSize() const = 0;
    virtual const unsigned char* GetData() const = 0;

protected:
    ~IStorageItem() = default;
};

typedef boost::shared_ptr<IStorageItem> StorageItemPtr;

// A named store of files. Never answers with an empty pointer.
struct IStorage
{
    virtual StorageItemPtr GetItem(std::wstring name) = 0;

protected:
    ~IStorage() = default;
};

typedef boost::shared_ptr<IStorage> StoragePtr;

}  // namespace GuiFramework
