#include "removal_tool/registry_search.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "common/win_ex.h"
#include "common/win_handles.h"

namespace RemovalTool {

namespace {

typedef std::unordered_set<std::wstring> EntrySet;

// Visits the key that name opens below parent, then every key below it that opens for reading, each
// parent before its subkeys, subkeys in index order; visit(key, entry) gets the open key and its entry
// text. A key that does not open is not visited, nor is anything below it. Each key is opened once,
// relative to its parent, which stays open while its subkeys are visited; entry grows by one name as
// the walk goes down and is cut back as it comes up.
template <class Visit>
void WalkKeyTree(HKEY parent, const wchar_t* name, std::wstring& entry, Visit& visit)
{
    Common::RegistryKey key;
    if (key.OpenForReading(parent, name) != ERROR_SUCCESS)
        return;
    visit(key.Get(), static_cast<const std::wstring&>(entry));

    std::vector<std::wstring> subkeys;
    ListSubKeyNames(SystemRegistry(), key.Get(), subkeys);
    const size_t length = entry.size();
    for (const std::wstring& subkey : subkeys)
    {
        entry.append(1, L'\\').append(subkey);
        WalkKeyTree(key.Get(), subkey.c_str(), entry, visit);
        entry.resize(length);
    }
}

template <class Visit>
void WalkKeyTree(HKEY root, const std::wstring& subkey, Visit visit)
{
    std::wstring entry = RegistryRootName(root) + subkey;
    WalkKeyTree(root, subkey.c_str(), entry, visit);
}

bool FindValueContaining(HKEY key, const SearchTerms& terms, ValueListingBuffers& buffers, std::wstring& text)
{
    try
    {
        for (const std::wstring& name : ListStringValueNames(key, buffers))
        {
            std::wstring value;
            ReadStringValue(key, name, value);
            for (const std::wstring& term : terms)
            {
                if (value.find(term) != std::wstring::npos)
                {
                    text = name + L"=\"" + value + L"\"";
                    return true;
                }
            }
        }
    }
    catch (Common::WinEx&)
    {
    }
    return false;
}

}  // namespace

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
    Common::RegistryKey key;
    if (key.OpenForReading(root, subkey.c_str()) != ERROR_SUCCESS)
        return false;
    ValueListingBuffers buffers;
    return FindValueContaining(key.Get(), terms, buffers, text);
}

void CollectRegistryKeys(HKEY root, const std::wstring& subkey, FoundRegistryEntries& entries)
{
    if (!IsSubkeyBelowRoot(subkey))
        return;
    // Made when the first key opens: a product key that is not there costs no copy of the list.
    std::unique_ptr<EntrySet> listed;
    WalkKeyTree(root, subkey, [&](HKEY, const std::wstring& entry) {
        if (!listed)
            listed.reset(new EntrySet(entries.begin(), entries.end()));
        if (listed->insert(entry).second)
            entries.push_back(entry);
    });
}

void CollectMatchingValues(HKEY root, const std::wstring& subkey, const SearchTerms& terms,
                           FoundRegistryEntries& entries)
{
    if (!IsSubkeyBelowRoot(subkey))
        return;
    // Both made when first needed: most class ids name no key on a machine, and most keys match nothing.
    std::unique_ptr<ValueListingBuffers> buffers;
    std::unique_ptr<EntrySet> listed;
    WalkKeyTree(root, subkey, [&](HKEY key, const std::wstring& entry) {
        if (!buffers)
            buffers.reset(new ValueListingBuffers);
        std::wstring text;
        if (!FindValueContaining(key, terms, *buffers, text))
            return;
        if (!listed)
            listed.reset(new EntrySet(entries.begin(), entries.end()));
        if (listed->count(entry) == 0)
        {
            entries.push_back(entry + L"\\" + text);
            listed->insert(entries.back());
        }
    });
}

}  // namespace RemovalTool
