// Stands in for a product's statistics library. Unregistering it:
// - writes its own full path into C:\velk-tests\statistics-unregistered.txt, so a test can tell which file
//   regsvr32 was given;
// - tries to change what it is while regsvr32 runs, as someone else could: to open itself for writing,
//   to rename itself and to rename its folder (each undone where it was made), and writes the three
//   Windows error codes, 0 for a change that was made, into C:\velk-tests\statistics-changes.txt;
// - where the event named kHangEvent exists, does not return before it is set: a library whose
//   unregistration does not return.
#include <windows.h>

#include <string>

#include "common/win_handles.h"

namespace {

const wchar_t kMarker[] = L"C:\\velk-tests\\statistics-unregistered.txt";
const wchar_t kChanges[] = L"C:\\velk-tests\\statistics-changes.txt";
const wchar_t kHangEvent[] = L"VelkStatisticsUnregistrationHangs";

HMODULE g_module = nullptr;

bool WriteWholeFile(const wchar_t* path, const void* data, DWORD size)
{
    const Common::UniqueHandle file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.Get(), data, size, &written, nullptr) && written == size;
}

// 0 when the file could be opened for writing, else why not.
DWORD OpenForWriting(const std::wstring& path)
{
    const Common::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    return file ? 0 : GetLastError();
}

// 0 when the entry could be renamed (it is renamed back), else why not.
DWORD Rename(const std::wstring& path)
{
    const std::wstring moved = path + L" moved";
    if (!MoveFileW(path.c_str(), moved.c_str()))
        return GetLastError();
    MoveFileW(moved.c_str(), path.c_str());
    return 0;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    if (!WriteWholeFile(kMarker, path, length * sizeof(wchar_t)))
        return E_FAIL;

    const std::wstring library(path, length);
    const std::wstring folder = library.substr(0, library.rfind(L'\\'));
    const std::wstring changes = std::to_wstring(OpenForWriting(library)) + L" " + std::to_wstring(Rename(library)) +
                                 L" " + std::to_wstring(Rename(folder));
    if (!WriteWholeFile(kChanges, changes.data(), static_cast<DWORD>(changes.size() * sizeof(wchar_t))))
        return E_FAIL;

    const Common::UniqueHandle hang(OpenEventW(SYNCHRONIZE, FALSE, kHangEvent));
    if (hang)
        WaitForSingleObject(hang.Get(), INFINITE);
    return S_OK;
}
