// Small writers the fixture plants its traces with; each throws std::runtime_error when it fails.
#include "tests/support/velk_fixture.h"

#include <msi.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <string>

namespace VelkFixture {
namespace {

// Planting helpers for the fixture. Each creates a folder, file, registry key or value, shortcut
// or installed package, or redirects a shell folder. PlantFile and PlantShortcut create their
// parent folders first; the value writers go through CreatedKey, which creates a missing key.
// Every failure ends in Fail, which builds a std::runtime_error naming the action, the path (with
// non-ASCII characters shown as '?') and the error code.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

[[noreturn]] void Fail(const std::string& what, const std::wstring& where, DWORD code)
{
    throw std::runtime_error("fixture: " + what + " " + Narrow(where) + " failed with " + std::to_string(code));
}

std::wstring ParentFolder(const std::wstring& path)
{
    // The search starts before the last character, so a folder's own trailing backslash is
    // skipped. "C:\a\b\" gives "C:\a\", and "C:\a\f.txt" also gives "C:\a\". A path with no
    // backslash gives an empty string.
    const size_t slash = path.find_last_of(L'\\', path.size() > 1 ? path.size() - 2 : 0);
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The key, created when missing, open for all access.
class CreatedKey : public Common::RegistryKey
{
public:
    CreatedKey(HKEY root, const std::wstring& subkey)
    {
        const LONG result =
            RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, Put(), nullptr);
        if (result != ERROR_SUCCESS)
            Fail("creating the key", subkey, result);
    }
};

}  // namespace

void PlantFolder(const std::wstring& path)
{
    const int result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    // SHCreateDirectoryExW creates every missing folder on the path. A folder that already exists
    // is accepted.
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        Fail("creating the folder", path, result);
}

void PlantFile(const std::wstring& path, const std::string& content)
{
    PlantFolder(ParentFolder(path));
    const Common::UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        Fail("creating the file", path, GetLastError());
    DWORD written = 0;
    if (!WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
        Fail("writing the file", path, GetLastError());
}

void PlantKey(HKEY root, const std::wstring& subkey)
{
    CreatedKey key(root, subkey);
}

void PlantStringValue(HKEY root, const std::wstring& subkey, const std::wstring& name, const std::wstring& text,
                      DWORD type)
{
    CreatedKey key(root, subkey);
    // The size includes the terminating null: "en" gives (2 + 1) * 2 = 6 bytes.
    const LONG result = RegSetValueExW(key.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS)
        Fail("writing the value " + Narrow(name) + " of", subkey, result);
}

void PlantNumberValue(HKEY root, const std::wstring& subkey, const std::wstring& name, DWORD number)
{
    CreatedKey key(root, subkey);
    const LONG result =
        RegSetValueExW(key.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    if (result != ERROR_SUCCESS)
        Fail("writing the value " + Narrow(name) + " of", subkey, result);
}

void PlantShortcut(const std::wstring& linkPath, const std::wstring& target)
{
    PlantFolder(ParentFolder(linkPath));
    HRESULT hr = S_OK;
    {
        // The inner block ends the COM pointers before the COM scope, because locals are destroyed
        // in reverse order. hr lives outside the block so the failure is reported after COM is
        // left.
        const Common::ComScope com;
        Common::ComPtr<IShellLinkW> link;
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(link.Put()));
        if (SUCCEEDED(hr))
        {
            link->SetPath(target.c_str());
            Common::ComPtr<IPersistFile> file;
            hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()));
            if (SUCCEEDED(hr))
                hr = file->Save(linkPath.c_str(), TRUE);
        }
    }
    if (FAILED(hr))
        Fail("saving the shortcut", linkPath, static_cast<DWORD>(hr));
}

void InstallPackage(const std::wstring& msiPath)
{
    // With no UI, the install runs silently.
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    // ALLUSERS=1 installs per machine, and REBOOT=ReallySuppress prevents a restart.
    const UINT result = MsiInstallProductW(msiPath.c_str(), L"ALLUSERS=1 REBOOT=ReallySuppress");
    if (result != ERROR_SUCCESS)
        Fail("installing", msiPath, result);
}

void RedirectShellFolder(HKEY root, const std::wstring& valueName, const std::wstring& path)
{
    // Stores the path as REG_EXPAND_SZ under the Explorer "User Shell Folders" key of the given
    // root.
    PlantStringValue(root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", valueName,
                     path, REG_EXPAND_SZ);
}

}  // namespace VelkFixture
