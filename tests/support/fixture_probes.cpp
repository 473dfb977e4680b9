// Read-only questions a test asks the machine.
#include "tests/support/velk_fixture.h"

#include <msi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdlib>

namespace VelkFixture {

// Read-only helpers for tests. They locate the test data, resolve shell folders, check whether
// paths, keys and values exist, find the product installed under an upgrade code, count processes
// by executable name, and read a file's bytes. Except for DataFolder, they report failure as an
// empty string, false or zero.
std::wstring DataFolder()
{
    const wchar_t* root = _wgetenv(L"VELK_TEST_DATA");
    // Uses VELK_TEST_DATA when it is set and non-empty, otherwise a built-in default. "D:\data"
    // gives "D:\data\velk_fixture\".
    std::wstring folder = root && *root ? root : L"C:\\velk-tests\\data";
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder + L"velk_fixture\\";
}

std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    // Gives an empty string when the shell has no path for the CSIDL; Folder turns that into an
    // exception.
    if (!SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE))
        return std::wstring();
    return path;
}

bool PathExists(const std::wstring& path)
{
    std::wstring probe = path;
    // Without the trailing backslash a link is looked at itself, not at its target.
    while (probe.size() > 3 && probe.back() == L'\\')
        probe.pop_back();
    return GetFileAttributesW(probe.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool KeyExists(HKEY root, const std::wstring& subkey)
{
    Common::RegistryKey key;
    return key.OpenForReading(root, subkey.c_str()) == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const std::wstring& subkey, const std::wstring& name)
{
    Common::RegistryKey key;
    if (key.OpenForReading(root, subkey.c_str()) != ERROR_SUCCESS)
        return false;
    // Null type and data pointers make this a presence check only.
    return RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::wstring RelatedProductCode(const std::wstring& upgradeCode)
{
    // 39 characters: a braced GUID of 38 characters plus the terminating null. Index 0 asks for
    // the first related product.
    wchar_t productCode[39] = {};
    if (MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, 0, productCode) != ERROR_SUCCESS)
        return std::wstring();
    return productCode;
}

size_t CountProcesses(const std::wstring& executableName)
{
    Common::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    size_t count = 0;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry))
    {
        // Exact, case-sensitive comparison with the snapshot's executable name.
        if (executableName == entry.szExeFile)
            ++count;
    }
    return count;
}

std::string ReadFileBytes(const std::wstring& path)
{
    // Broad sharing lets the read succeed while others hold the file, except when a handle was
    // opened without sharing; then the result is empty.
    const Common::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return std::string();
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    // Stops at end of file (zero bytes read) or on a read error, keeping what was read so far.
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0)
        content.append(buffer, got);
    return content;
}

}  // namespace VelkFixture
