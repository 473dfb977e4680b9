#pragma once

#include <windows.h>

#include <string>

#include "removal_tool/finder_types.h"
#include "removal_tool/registry.h"

namespace RemovalTool {

// The display prefix of a root key: "HKEY_LOCAL_MACHINE\", "HKEY_CURRENT_USER\", else "HKEY_USERS\".
std::wstring RegistryRootName(HKEY root);

// The first REG_SZ value of root\subkey (in enumeration order) whose text contains one of the terms
// (exact, case-sensitive): text becomes name="value text". False when none matches.
bool FindValueContaining(HKEY root, const std::wstring& subkey, const SearchTerms& terms, std::wstring& text);

// Appends the key entry of every key of the subtree root\subkey that can be opened for reading, parents
// before their subkeys, each entry at most once. A subkey that is not below its root adds nothing.
void CollectRegistryKeys(HKEY root, const std::wstring& subkey, FoundRegistryEntries& entries);

// Appends, for every key of the subtree root\subkey, the value entry of its first value that contains
// one of the terms, parents before their subkeys. A subkey that is not below its root adds nothing.
void CollectMatchingValues(HKEY root, const std::wstring& subkey, const SearchTerms& terms,
                           FoundRegistryEntries& entries);

}  // namespace RemovalTool
