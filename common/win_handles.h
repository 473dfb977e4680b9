// Owners of the Windows handles the program holds. Each closes its handle with the call that kind of
// handle needs when the owner goes; none can be copied.
//
// The handles that are simply closed share one template, UniqueResource, which can also be moved,
// closed early (Close), emptied without closing (Detach) and filled by a call that hands a handle out
// through a pointer (Put):
//   UniqueHandle   kernel handles (files, processes, threads, snapshots, events): CloseHandle
//   FindHandle     directory listings from FindFirstFileW: FindClose
//   RegistryKey    open registry keys: RegCloseKey
//   LoadedLibrary  modules from LoadLibraryW and LoadLibraryExW: FreeLibrary
//   MappedView     views from MapViewOfFile: UnmapViewOfFile
//   MemoryFont     fonts from AddFontMemResourceEx: RemoveFontMemResourceEx
//   GdiObject<H>   GDI objects (HFONT, HBITMAP, HBRUSH, HPEN, HRGN): DeleteObject
//   WindowsHook    hooks from SetWindowsHookExW: UnhookWindowsHookEx
// The rest own a state more than a handle: MemoryDc, WindowDc, SelectGuard and PaintGuard for device
// contexts, ComPtr for a COM reference and ComScope for COM on the calling thread.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <utility>

namespace Common {

// Traits says what UniqueResource holds: the Handle type, the Empty value, whether a value IsValid
// (held and to be closed) and how to Close it (true when the closing call succeeded).
template <class Traits>
class UniqueResource
{
public:
    typedef typename Traits::Handle Handle;

    UniqueResource() = default;
    explicit UniqueResource(Handle handle) : m_handle(handle) {}
    UniqueResource(UniqueResource&& other) noexcept : m_handle(other.Detach()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { Close(); }

    Handle Get() const { return m_handle; }
    bool IsValid() const { return Traits::IsValid(m_handle); }
    explicit operator bool() const { return IsValid(); }

    // Closes the handle held so far and takes the new one.
    void Reset(Handle handle = Traits::Empty())
    {
        Close();
        m_handle = handle;
    }

    // Closes the handle now; false when the closing call failed (a file's last write can fail here),
    // true when it succeeded or nothing was held.
    bool Close()
    {
        const Handle held = std::exchange(m_handle, Traits::Empty());
        return !Traits::IsValid(held) || Traits::Close(held);
    }

    // Gives the handle up unclosed, to whoever takes it over.
    Handle Detach() { return std::exchange(m_handle, Traits::Empty()); }

    // Closes the handle held and answers the place for the next one, for a call that hands its handle
    // out through a pointer.
    Handle* Put()
    {
        Close();
        return &m_handle;
    }

private:
    Handle m_handle = Traits::Empty();
};

struct KernelHandleTraits
{
    typedef HANDLE Handle;
    static HANDLE Empty() { return nullptr; }
    // Some functions answer nullptr for no handle, others INVALID_HANDLE_VALUE.
    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return ::CloseHandle(handle) != FALSE; }
};

struct FindHandleTraits
{
    typedef HANDLE Handle;
    static HANDLE Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static bool Close(HANDLE handle) { return ::FindClose(handle) != FALSE; }
};

struct RegistryKeyTraits
{
    typedef HKEY Handle;
    static HKEY Empty() { return nullptr; }
    static bool IsValid(HKEY key) { return key != nullptr; }
    static bool Close(HKEY key) { return ::RegCloseKey(key) == ERROR_SUCCESS; }
};

struct LibraryTraits
{
    typedef HMODULE Handle;
    static HMODULE Empty() { return nullptr; }
    static bool IsValid(HMODULE module) { return module != nullptr; }
    static bool Close(HMODULE module) { return ::FreeLibrary(module) != FALSE; }
};

struct MappedViewTraits
{
    typedef const void* Handle;
    static const void* Empty() { return nullptr; }
    static bool IsValid(const void* view) { return view != nullptr; }
    static bool Close(const void* view) { return ::UnmapViewOfFile(view) != FALSE; }
};

struct MemoryFontTraits
{
    typedef HANDLE Handle;
    static HANDLE Empty() { return nullptr; }
    static bool IsValid(HANDLE font) { return font != nullptr; }
    static bool Close(HANDLE font) { return ::RemoveFontMemResourceEx(font) != FALSE; }
};

template <class GdiHandle>
struct GdiObjectTraits
{
    typedef GdiHandle Handle;
    static GdiHandle Empty() { return nullptr; }
    static bool IsValid(GdiHandle object) { return object != nullptr; }
    static bool Close(GdiHandle object) { return ::DeleteObject(object) != FALSE; }
};

struct WindowsHookTraits
{
    typedef HHOOK Handle;
    static HHOOK Empty() { return nullptr; }
    static bool IsValid(HHOOK hook) { return hook != nullptr; }
    static bool Close(HHOOK hook) { return ::UnhookWindowsHookEx(hook) != FALSE; }
};

struct MemoryDcTraits
{
    typedef HDC Handle;
    static HDC Empty() { return nullptr; }
    static bool IsValid(HDC dc) { return dc != nullptr; }
    static bool Close(HDC dc) { return ::DeleteDC(dc) != FALSE; }
};

typedef UniqueResource<KernelHandleTraits> UniqueHandle;
typedef UniqueResource<FindHandleTraits> FindHandle;
typedef UniqueResource<LibraryTraits> LoadedLibrary;
typedef UniqueResource<MappedViewTraits> MappedView;
typedef UniqueResource<MemoryFontTraits> MemoryFont;
typedef UniqueResource<WindowsHookTraits> WindowsHook;
template <class GdiHandle>
using GdiObject = UniqueResource<GdiObjectTraits<GdiHandle>>;

// An open registry key.
class RegistryKey : public UniqueResource<RegistryKeyTraits>
{
public:
    using UniqueResource::UniqueResource;

    // Closes the key held and opens root\subkey with the access asked for (the process's own registry
    // view); the Windows error code, ERROR_SUCCESS when the key is open.
    LONG Open(HKEY root, const wchar_t* subkey, REGSAM access)
    {
        Reset();
        HKEY key = nullptr;
        const LONG result = ::RegOpenKeyExW(root, subkey, 0, access, &key);
        if (result == ERROR_SUCCESS)
            Reset(key);
        return result;
    }
    LONG OpenForReading(HKEY root, const wchar_t* subkey) { return Open(root, subkey, KEY_READ); }
};

// A memory device context (CreateCompatibleDC), deleted with DeleteDC.
class MemoryDc : public UniqueResource<MemoryDcTraits>
{
public:
    // Creates a memory device context compatible with that one (the screen for nullptr).
    explicit MemoryDc(HDC compatibleWith = nullptr) : UniqueResource(::CreateCompatibleDC(compatibleWith)) {}
};

// A window's device context (GetDC, or GetDCEx with flags), released with ReleaseDC; the window
// nullptr stands for the screen.
class WindowDc
{
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    WindowDc(HWND window, DWORD flags) : m_window(window), m_dc(::GetDCEx(window, nullptr, flags)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (m_dc)
            ::ReleaseDC(m_window, m_dc);
    }

    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a device context for the guard's lifetime; the one it replaced is selected
// back when the guard goes. A null object selects nothing.
class SelectGuard
{
public:
    SelectGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? ::SelectObject(dc, object) : nullptr) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard()
    {
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// One WM_PAINT's painting: BeginPaint when made, EndPaint when it goes.
class PaintGuard
{
public:
    explicit PaintGuard(HWND window) : m_window(window) { m_dc = ::BeginPaint(window, &m_paint); }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;
    ~PaintGuard() { ::EndPaint(m_window, &m_paint); }

    HDC Dc() const { return m_dc; }
    const RECT& Area() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint = {};
    HDC m_dc;
};

// One reference to a COM object, released when the owner goes.
template <class Interface>
class ComPtr
{
public:
    ComPtr() = default;
    // Takes over a reference the caller holds.
    explicit ComPtr(Interface* object) : m_object(object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    Interface* Get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Releases the reference held so far and takes over the new one.
    void Reset(Interface* object = nullptr)
    {
        if (m_object)
            m_object->Release();
        m_object = object;
    }

    // Releases the reference held and answers the place for the next one, for a call that hands its
    // object out through a pointer.
    Interface** Put()
    {
        Reset();
        return &m_object;
    }

private:
    Interface* m_object = nullptr;
};

// COM on the calling thread for the scope's lifetime. The thread may already have COM in any mode;
// only a successful CoInitializeEx of this scope is matched with CoUninitialize.
class ComScope
{
public:
    explicit ComScope(DWORD model = COINIT_APARTMENTTHREADED) : m_result(::CoInitializeEx(nullptr, model)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }

    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

}  // namespace Common
