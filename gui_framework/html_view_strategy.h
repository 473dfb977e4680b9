// A pluggable window behaviour of an HTML view: the view offers it every window message before its
// own handling, every mouse event of the page, and attaches it to its window.
#pragma once

#include <cstdint>
#include <windows.h>

#include "html_engine/engine.h"

namespace GuiFramework {

struct IHtmlViewStrategy
{
    // The view asks its strategies highest priority first; equal priorities keep the order of addition.
    virtual uint32_t GetPriority() = 0;
    // Setting *handled to 1 ends the window procedure with the returned result.
    virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) = 0;
    // True marks the page's mouse event handled.
    virtual bool OnMouse(HWND window, HELEMENT element, EngineMouseParams* parameters) = 0;
    // Called when the strategy is added to a view and again when the view is shown.
    virtual bool Attach(HWND window) = 0;

protected:
    ~IHtmlViewStrategy() = default;
};

// The defaults: priority 0, mouse events not handled, nothing to attach.
struct HtmlViewStrategyDummy : IHtmlViewStrategy
{
    uint32_t GetPriority() override { return 0; }
    bool OnMouse(HWND, HELEMENT, EngineMouseParams*) override { return false; }
    bool Attach(HWND) override { return false; }
};

// The point a message carries in lParam: x in the low word, y in the high word, each sign-extended, so
// that a screen left of or above the primary monitor gives negative coordinates.
inline POINT PointFromLParam(LPARAM lParam)
{
    POINT point;
    point.x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    point.y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
    return point;
}

}  // namespace GuiFramework
