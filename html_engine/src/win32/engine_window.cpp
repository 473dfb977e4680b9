// The window operations of the engine's window half: start and stop for a module instance, the window
// procedure and the immediate update.
#include "html_engine/engine.h"
#include "html_engine/src/api/default_platform.h"
#include "html_engine/src/win32/dropdown_list.h"
#include "html_engine/src/win32/font_registry.h"
#include "html_engine/src/win32/gdi_platform.h"
#include "html_engine/src/win32/page_window.h"

#include <map>
#include <memory>
#include <mutex>

using namespace html_engine;
using namespace html_engine::win32;

namespace {

std::mutex g_startLock;
// Read and written under g_startLock: its caller, EngineStart, holds it.
std::map<HINSTANCE, bool>& StartedInstances()
{
    // Never destroyed: the view holder stops the engine from its own exit-time destructor, which runs
    // after the function-local statics made later than it have gone.
    static auto* started = new std::map<HINSTANCE, bool>;
    return *started;
}

// Messages the window half never reports handled: the hosting window's own processing must see them.
bool NeverHandled(UINT message)
{
    switch (message)
    {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_CLOSE:
    case WM_SIZE:
    case WM_NCHITTEST:
    case WM_NCCALCSIZE:
    case WM_NCACTIVATE:
    case WM_GETMINMAXINFO:
    case WM_NCRBUTTONUP:
        return true;
    default:
        return false;
    }
}

}  // namespace

BOOL EngineStart(HINSTANCE instance, BOOL start)
{
    std::lock_guard<std::mutex> guard(g_startLock);
    auto& started = StartedInstances();
    if (start)
    {
        if (started.count(instance))
            return TRUE;
        if (started.empty() && !std::dynamic_pointer_cast<GdiPlatform>(DefaultPlatform()))
            SetDefaultPlatform(std::make_shared<GdiPlatform>());
        RegisterDropDownListClass(instance);
        started[instance] = true;
        return TRUE;
    }
    if (!started.count(instance))
        return TRUE;
    UnregisterDropDownListClass(instance);
    started.erase(instance);
    if (started.empty())
    {
        // The last instance stops: a new start begins with fresh fonts and fresh measuring caches.
        SetDefaultPlatform(nullptr);
        FontRegistry::Instance().Clear();
    }
    return TRUE;
}

LRESULT EngineWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    BOOL consumed = FALSE;
    LRESULT result = 0;
    std::shared_ptr<PageWindow> page = (message == WM_DESTROY || message == WM_NCDESTROY)
                                           ? PageWindow::Find(window)
                                           : PageWindow::FindOrCreate(window);
    if (page)
        result = page->Handle(message, wParam, lParam, &consumed);
    if (NeverHandled(message))
        consumed = FALSE;
    if (handled)
        *handled = consumed;
    return consumed ? result : 0;
}

BOOL EngineUpdateWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    PageWindow::FindOrCreate(window)->UpdateNow();
    return TRUE;
}
