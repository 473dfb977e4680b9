// A page storage held in memory, for tests: files are put in by name; a missing file comes back as the
// empty item, as from the resource storage.
#pragma once

#include "gui_framework/storage.h"

#include <map>
#include <string>
#include <vector>

namespace GuiFrameworkTest {

class MemoryItem : public GuiFramework::IStorageItem
{
public:
    explicit MemoryItem(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    uint32_t GetSize() const override { return static_cast<uint32_t>(m_bytes.size()); }
    const unsigned char* GetData() const override { return m_bytes.empty() ? nullptr : m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

class MemoryStorage : public GuiFramework::IStorage
{
public:
    void Put(const std::wstring& name, std::vector<unsigned char> bytes) { m_files[name] = std::move(bytes); }

    // The text as UTF-16 little-endian bytes, with a byte-order mark.
    void PutUtf16(const std::wstring& name, const std::wstring& text)
    {
        std::vector<unsigned char> bytes = {0xFF, 0xFE};
        for (wchar_t unit : text)
        {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>((unit >> 8) & 0xFF));
        }
        Put(name, std::move(bytes));
    }

    GuiFramework::StorageItemPtr GetItem(std::wstring name) override
    {
        ++requests[name];
        auto file = m_files.find(name);
        return GuiFramework::StorageItemPtr(
            new MemoryItem(file == m_files.end() ? std::vector<unsigned char>() : file->second));
    }

    std::map<std::wstring, int> requests;

private:
    std::map<std::wstring, std::vector<unsigned char>> m_files;
};

}  // namespace GuiFrameworkTest
