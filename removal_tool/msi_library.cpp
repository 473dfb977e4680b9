#include "removal_tool/msi_library.h"

#include <string>

#include "removal_tool/system_directory.h"

namespace RemovalTool
{

namespace
{

// msi.dll in the system directory, or the empty string when Windows cannot name that directory.
std::wstring SystemMsiPath()
{
    const std::wstring directory = GetSystemDirectoryPath();
    return directory.empty() ? directory : directory + L"msi.dll";
}

} // namespace

MsiLibrary::MsiLibrary()
    : MsiLibrary(std::wstring())
{
}

MsiLibrary::MsiLibrary(const std::wstring& path)
    : m_module(nullptr)
{
    // An absolute path, and the altered search order so that msi.dll's own dependencies are looked up
    // beside it (the system directory) rather than beside the executable.
    const std::wstring library = path.empty() ? SystemMsiPath() : path;
    if (!library.empty())
        m_module = ::LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
