#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "removal_tool/registry_api.h"

namespace RemovalTool {

typedef std::list<std::wstring> SubKeyNames;
typedef std::list<std::wstring> SearchTerms;

// True for a subkey that names a key below its root: not empty, and neither beginning nor ending with
// a backslash. The recursive walkers refuse any other, since it would open the root itself.
bool IsSubkeyBelowRoot(const std::wstring& subkey);

// The text of the value name of root\subkey, whatever its type, up to its first null character. False
// when the key or value cannot be read; a value of 0 bytes gives true and leaves the text as it was.
bool ReadStringValue(HKEY root, const std::wstring& subkey, const std::wstring& name, std::wstring& text);

// The names of root\subkey's subkeys in index order; null when the key cannot be opened or has none.
boost::shared_ptr<SubKeyNames> ListSubKeys(HKEY root, const std::wstring& subkey);
boost::shared_ptr<SubKeyNames> ListSubKeys(const RegistryApi& api, HKEY root, const std::wstring& subkey);

// The same listing of a key that is already open, appended to names. An index that fails on its own is
// skipped; the listing ends when every further index fails (a key deleted meanwhile).
void ListSubKeyNames(const RegistryApi& api, HKEY key, std::vector<std::wstring>& names);

// The names of root\subkey's REG_SZ values in index order, up to the first value that cannot be
// enumerated (one of more than 1 MB included).
std::vector<std::wstring> ListStringValueNames(HKEY root, const std::wstring& subkey);

// The buffers a value listing enumerates into (a name of up to 16,383 characters, 1 MB of data): made
// once for a walk over many keys rather than once per key.
class ValueListingBuffers
{
public:
    ValueListingBuffers();
    std::vector<wchar_t> name;
    std::vector<BYTE> data;
};

// The same two operations on a key that is already open.
std::vector<std::wstring> ListStringValueNames(HKEY key, ValueListingBuffers& buffers);
bool ReadStringValue(HKEY key, const std::wstring& name, std::wstring& text);

// Deletes root\subkey with every key below it, deepest first. Returns a Windows error code. A subkey
// that is empty or begins or ends with a backslash is refused with ERROR_INVALID_PARAMETER.
LONG DeleteKeyRecursive(HKEY root, const std::wstring& subkey);
LONG DeleteKeyRecursive(const RegistryApi& api, HKEY root, const std::wstring& subkey);

// Deletes the key name\shell\open (name\shell\print) under HKEY_CLASSES_ROOT.
void DeleteShellOpenKey(const std::wstring& name);
void DeleteShellPrintKey(const std::wstring& name);

}  // namespace RemovalTool
