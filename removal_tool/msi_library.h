#pragma once

// msi.dll, loaded by its full path in the system directory only. The tool runs as administrator: a
// msi.dll planted beside the executable or anywhere else on the search path must never load. Every
// user of the Windows Installer (the product version query, the module detection) goes through here.

#include <windows.h>

#include <stdexcept>
#include <string>

#include "common/win_handles.h"

namespace RemovalTool {

// The Windows Installer cannot be asked: msi.dll or a function of it cannot be loaded. A search or a
// removal cannot go on without it, so it ends with this.
class InstallerUnavailable : public std::runtime_error
{
public:
    explicit InstallerUnavailable(const std::string& what) : std::runtime_error(what) {}
};

// Loads msi.dll from the system directory for as long as the object lives.
class MsiLibrary
{
public:
    MsiLibrary();
    // Loads the library at this path instead; the empty path is the system's msi.dll. A finder is given
    // another path only by a test, to meet a library that cannot be loaded.
    explicit MsiLibrary(const std::wstring& path);

    bool IsLoaded() const { return m_module.IsValid(); }

    // The export with this ordinal, or nullptr (also when the library did not load).
    FARPROC GetOrdinal(WORD ordinal) const;

    // The export with this ordinal as a function of the given type, or nullptr.
    template <class Function>
    Function Get(WORD ordinal) const
    {
        return reinterpret_cast<Function>(GetOrdinal(ordinal));
    }

    // The same, or InstallerUnavailable when the library or the function cannot be had.
    template <class Function>
    Function Require(WORD ordinal) const
    {
        const Function function = Get<Function>(ordinal);
        if (!function)
            throw InstallerUnavailable("msi.dll ordinal " + std::to_string(ordinal) + " cannot be loaded");
        return function;
    }

private:
    Common::LoadedLibrary m_module;
};

// msi.dll ordinal 70: one property of an installed product (product code, property name, buffer or
// nullptr, in/out length in characters without the terminating zero); 0 on success.
typedef UINT(WINAPI* MsiProductInfoFunction)(LPCWSTR product, LPCWSTR property, LPWSTR buffer, LPDWORD length);
const WORD kMsiProductInfoOrdinal = 70;

// msi.dll ordinal 205: the product code (39 characters with the zero) of the index-th installed product
// related to an upgrade code; 0 on success.
typedef UINT(WINAPI* MsiRelatedProductsFunction)(LPCWSTR upgradeCode, DWORD reserved, DWORD index, LPWSTR productCode);
const WORD kMsiRelatedProductsOrdinal = 205;

}  // namespace RemovalTool
