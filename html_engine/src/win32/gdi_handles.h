// Owners of the GDI and COM handles the window half uses.
#pragma once

#include <windows.h>

#include <utility>

namespace html_engine {
namespace win32 {

// Owns one GDI object (HFONT, HBITMAP, HBRUSH, HPEN, HRGN).
template <typename Handle>
class GdiObject
{
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    // The source is left null, so its destructor deletes nothing.
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        // Without this check a self-move would delete the handle and then take null.
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { Reset(); }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Deletes the held object before taking the new one; the default argument just releases it.
    void Reset(Handle handle = nullptr)
    {
        if (handle_)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

// A memory device context (CreateCompatibleDC), deleted with DeleteDC.
class MemoryDc
{
public:
    // With a null argument the DC is compatible with the screen; a failed creation leaves dc_
    // null, which the destructor checks.
    explicit MemoryDc(HDC compatibleWith = nullptr) : dc_(CreateCompatibleDC(compatibleWith)) {}
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    ~MemoryDc()
    {
        if (dc_)
            DeleteDC(dc_);
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a DC for the lifetime of this guard.
class SelectGuard
{
public:
    // A null object selects nothing, leaving old_ null, so the destructor restores nothing.
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard()
    {
        if (old_)
            SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// BeginPaint/EndPaint.
class PaintGuard
{
public:
    // BeginPaint validates the update region; EndPaint runs when the guard leaves scope, however
    // the paint code exits.
    explicit PaintGuard(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    PaintGuard(const PaintGuard&) = delete;
    PaintGuard& operator=(const PaintGuard&) = delete;
    ~PaintGuard() { EndPaint(window_, &paint_); }
    HDC Dc() const { return dc_; }
    // rcPaint is the part of the window that needs painting.
    const RECT& Area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A COM interface pointer.
template <typename T>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    // Releases any held pointer before handing out its address, so filling it through an
    // out-parameter does not leak the earlier one.
    T** Put()
    {
        if (p_)
            p_->Release();
        p_ = nullptr;
        return &p_;
    }

private:
    T* p_ = nullptr;
};

}  // namespace win32
}  // namespace html_engine
