#include "removal_tool/registry_search.h"

#include <algorithm>

#include "common/win_ex.h"

namespace RemovalTool
{

namespace
{

bool Contains(const FoundRegistryEntries& entries, const std::wstring& entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool KeyOpens(HKEY root, const std::wstring& subkey)
{
    RegistryKey key;
    return key.OpenForReading(root, subkey.c_str()) == ERROR_SUCCESS;
}

} // namespace

std::wstring RegistryRootName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKEY_LOCAL_MACHINE\\";
    if (root == HKEY_CURRENT_USER)
        return L"HKEY_CURRENT_USER\\";
    return L"HKEY_USERS\\";
}

bool FindValueContaining(HKEY root, const std::wstring& subkey, const SearchTerms& terms, std::wstring& text)
{
    try {
        for (const std::wstring& name : ListStringValueNames(root, subkey)) {
            std::wstring value;
            ReadStringValue(root, subkey, name, value);
            for (const std::wstring& term : terms) {
                if (value.find(term) != std::wstring::npos) {
                    text = name + L"=\"" + value + L"\"";
                    return true;
                }
            }
        }
    } catch (Common::WinEx&) {
    }
    return false;
}

void CollectRegistryKeys(HKEY root, const std::wstring& subkey, FoundRegistryEntries& entries)
{
    if (!IsSubkeyBelowRoot(subkey))
        return;
    if (KeyOpens(root, subkey)) {
        const std::wstring entry = RegistryRootName(root) + subkey;
        if (!Contains(entries, entry))
            entries.push_back(entry);
    }
    if (boost::shared_ptr<SubKeyNames> names = ListSubKeys(root, subkey)) {
        for (const std::wstring& name : *names)
            CollectRegistryKeys(root, subkey + L"\\" + name, entries);
    }
}

void CollectMatchingValues(HKEY root, const std::wstring& subkey, const SearchTerms& terms,
                           FoundRegistryEntries& entries)
{
    if (!IsSubkeyBelowRoot(subkey))
        return;
    if (KeyOpens(root, subkey)) {
        std::wstring text;
        if (FindValueContaining(root, subkey, terms, text)) {
            const std::wstring keyEntry = RegistryRootName(root) + subkey;
            if (!Contains(entries, keyEntry))
                entries.push_back(keyEntry + L"\\" + text);
        }
    }
    if (boost::shared_ptr<SubKeyNames> names = ListSubKeys(root, subkey)) {
        for (const std::wstring& name : *names)
            CollectMatchingValues(root, subkey + L"\\" + name, terms, entries);
    }
}

} // namespace RemovalTool
