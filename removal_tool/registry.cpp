/*
 * Reads, lists and deletes registry keys and values within fixed buffer limits. The listing and
 * deleting functions take a RegistryApi for their enumeration and delete calls, and the overloads
 * without one pass SystemRegistry(); opening keys and reading values go straight to
 * Common::RegistryKey and the Win32 calls. DeleteKeyRecursive checks the path with
 * IsSubkeyBelowRoot, then DeleteKeyTree removes each child tree before the key itself.
 */
#include "removal_tool/registry.h"

#include <algorithm>

#include "common/win_ex.h"
#include "common/win_handles.h"

namespace RemovalTool {

namespace {

// In characters, terminator included.
const DWORD KeyNameLength = 260;
// Value name buffer, in characters.
const DWORD ValueNameLength = 0x4000;
// Value data buffer, in bytes.
const DWORD ValueDataSize = 0x100000;

// A key that keeps failing its enumeration (deleted meanwhile) would otherwise be asked forever.
const DWORD MaxFailedIndexesInARow = 64;

LONG DeleteKeyTree(const RegistryApi& api, HKEY root, const std::wstring& subkey, bool mayRetry)
{
    // A key with no subkeys goes at once; only on failure is it walked.
    LONG result = api.DeleteKey(root, subkey.c_str());
    if (result == ERROR_SUCCESS)
        return ERROR_SUCCESS;

    Common::RegistryKey key;
    result = key.OpenForReading(root, subkey.c_str());
    if (result != ERROR_SUCCESS)
        return result;

    wchar_t name[KeyNameLength] = {};
    FILETIME lastWrite = {};
    DWORD index = 0;
    auto enumerate = [&](DWORD at) {
        DWORD length = KeyNameLength;
        return api.EnumKeyEx(key.Get(), at, name, &length, &lastWrite);
    };

    result = enumerate(index);
    if (result != ERROR_SUCCESS)
        return result;

    for (;;)
    {
        // Copied because the next enumerate call overwrites the name buffer.
        const std::wstring child(name);
        try
        {
            DeleteKeyTree(api, root, subkey + L"\\" + child, true);
        }
        catch (Common::WinEx&)
        {
            break;
        }

        // A deleted child shifts the next one to the same index. With children A and B: A goes,
        // index 0 now gives B. If index 0 still gives A, its deletion failed and index 1 is asked.
        result = enumerate(index);
        if (result == ERROR_SUCCESS && child == name)
            result = enumerate(++index);  // the subkey survived its deletion: go on with the next one
        if (result == ERROR_SUCCESS)
            continue;
        if (result == ERROR_NO_MORE_ITEMS)
        {
            // Our own handle is closed before the key itself is deleted.
            key.Close();
            result = api.DeleteKey(root, subkey.c_str());
            // One more full walk with mayRetry false, so the retry happens at most once per level.
            if (result == ERROR_ACCESS_DENIED && mayRetry)
                result = DeleteKeyTree(api, root, subkey, false);
        }
        break;
    }
    return result;
}

}  // namespace

bool IsSubkeyBelowRoot(const std::wstring& subkey)
{
    // Rejects an empty path, which would mean the root itself, and one starting or ending with a
    // backslash.
    return !subkey.empty() && subkey.front() != L'\\' && subkey.back() != L'\\';
}

bool ReadStringValue(HKEY root, const std::wstring& subkey, const std::wstring& name, std::wstring& text)
{
    Common::RegistryKey key;
    if (key.OpenForReading(root, subkey.c_str()) != ERROR_SUCCESS)
        return false;
    return ReadStringValue(key.Get(), name, text);
}

bool ReadStringValue(HKEY key, const std::wstring& name, std::wstring& text)
{
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The value exists but holds nothing: true, text left as it was.
    if (size == 0)
        return true;

    // Bytes to characters, plus one for a terminator the stored data may lack.
    std::vector<wchar_t> buffer(size / 2 + 1, L'\0');
    DWORD received = size;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &received) !=
            ERROR_SUCCESS ||
        received == 0)
        return false;

    const wchar_t* begin = buffer.data();
    // The copy ends at the first null or the received size, whichever comes first.
    const wchar_t* end = begin + std::min<size_t>(received / sizeof(wchar_t), buffer.size());
    text.assign(begin, std::find(begin, end, L'\0'));
    return true;
}

boost::shared_ptr<SubKeyNames> ListSubKeys(HKEY root, const std::wstring& subkey)
{
    return ListSubKeys(SystemRegistry(), root, subkey);
}

boost::shared_ptr<SubKeyNames> ListSubKeys(const RegistryApi& api, HKEY root, const std::wstring& subkey)
{
    // Stays null when the key cannot be opened or has no subkeys, never an empty list.
    boost::shared_ptr<SubKeyNames> names;
    Common::RegistryKey key;
    if (key.OpenForReading(root, subkey.c_str()) != ERROR_SUCCESS)
        return names;

    std::vector<std::wstring> listed;
    ListSubKeyNames(api, key.Get(), listed);
    if (!listed.empty())
        names.reset(new SubKeyNames(listed.begin(), listed.end()));
    return names;
}

void ListSubKeyNames(const RegistryApi& api, HKEY key, std::vector<std::wstring>& names)
{
    wchar_t name[KeyNameLength] = {};
    DWORD failedInARow = 0;
    // 64 failing indexes in a row end the walk; a single failure skips only its index.
    for (DWORD index = 0; failedInARow < MaxFailedIndexesInARow; ++index)
    {
        LONG result = api.EnumKey(key, index, name, KeyNameLength);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS)
        {
            ++failedInARow;  // this index only
            continue;
        }
        failedInARow = 0;
        names.push_back(name);
    }
}

std::vector<std::wstring> ListStringValueNames(HKEY root, const std::wstring& subkey)
{
    Common::RegistryKey key;
    if (key.OpenForReading(root, subkey.c_str()) != ERROR_SUCCESS)
        return std::vector<std::wstring>();
    ValueListingBuffers buffers;
    return ListStringValueNames(key.Get(), buffers);
}

// On the heap: the walkers run on a worker thread with a small stack.
ValueListingBuffers::ValueListingBuffers() : name(ValueNameLength, L'\0'), data(ValueDataSize, 0) {}

std::vector<std::wstring> ListStringValueNames(HKEY key, ValueListingBuffers& buffers)
{
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index)
    {
        DWORD nameLength = ValueNameLength;
        DWORD dataSize = ValueDataSize;
        DWORD type = 0;
        // Any error, ERROR_NO_MORE_ITEMS or a value too large for the buffers, ends the listing.
        if (::RegEnumValueW(key, index, buffers.name.data(), &nameLength, nullptr, &type, buffers.data.data(),
                            &dataSize) != ERROR_SUCCESS)
            break;
        if (type == REG_SZ)
            names.emplace_back(buffers.name.data(), nameLength);
    }
    return names;
}

LONG DeleteKeyRecursive(HKEY root, const std::wstring& subkey)
{
    return DeleteKeyRecursive(SystemRegistry(), root, subkey);
}

LONG DeleteKeyRecursive(const RegistryApi& api, HKEY root, const std::wstring& subkey)
{
    if (!IsSubkeyBelowRoot(subkey))
        return ERROR_INVALID_PARAMETER;
    return DeleteKeyTree(api, root, subkey, true);
}

void DeleteShellOpenKey(const std::wstring& name)
{
    // Removes only the open verb's subtree; the class key and its other verbs stay.
    DeleteKeyRecursive(HKEY_CLASSES_ROOT, name + L"\\shell\\open");
}

void DeleteShellPrintKey(const std::wstring& name)
{
    DeleteKeyRecursive(HKEY_CLASSES_ROOT, name + L"\\shell\\print");
}

}  // namespace RemovalTool
