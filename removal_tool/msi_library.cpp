#include "removal_tool/msi_library.h"

#include <string>

#include "removal_tool/system_directory.h"

namespace RemovalTool
{

MsiLibrary::MsiLibrary()
    : m_module(nullptr)
{
    const std::wstring directory = GetSystemDirectoryPath();
    if (directory.empty())
        return;
    // An absolute path, and the altered search order so that msi.dll's own dependencies are looked up
    // beside it (the system directory) rather than beside the executable.
    const std::wstring path = directory + L"msi.dll";
    m_module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

MsiLibrary::~MsiLibrary()
{
    if (m_module)
        ::FreeLibrary(m_module);
}

FARPROC MsiLibrary::GetOrdinal(WORD ordinal) const
{
    if (!m_module)
        return nullptr;
    return ::GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal));
}

} // namespace RemovalTool
