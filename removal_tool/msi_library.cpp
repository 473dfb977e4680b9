/*
 * Holds msi.dll for the object's lifetime and hands out its exports by ordinal.
 */
#include "removal_tool/msi_library.h"

#include "common/system_directory.h"

namespace RemovalTool {

MsiLibrary::MsiLibrary() : MsiLibrary(std::wstring()) {}

MsiLibrary::MsiLibrary(const std::wstring& path)
    : m_module(path.empty() ? Common::LoadSystemLibrary(L"msi.dll") : Common::LoadLibraryAt(path))
{
}

FARPROC MsiLibrary::GetOrdinal(WORD ordinal) const
{
    // A library that did not load gives nullptr for every ordinal.
    if (!m_module)
        return nullptr;
    return ::GetProcAddress(m_module.Get(), MAKEINTRESOURCEA(ordinal));
}

}  // namespace RemovalTool
