// Stands in for a product's statistics library. Unregistering it writes its own full path into
// C:\velk-tests\statistics-unregistered.txt, so a test can tell which file regsvr32 was given.
#include <windows.h>

#include "common/win_handles.h"

namespace {

HMODULE g_module = nullptr;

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
    const Common::UniqueHandle marker(CreateFileW(L"C:\\velk-tests\\statistics-unregistered.txt", GENERIC_WRITE, 0,
                                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!marker)
        return E_FAIL;
    DWORD written = 0;
    WriteFile(marker.Get(), path, length * sizeof(wchar_t), &written, nullptr);
    return S_OK;
}
