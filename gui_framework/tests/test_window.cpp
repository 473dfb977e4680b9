/*
 * Creates a small top-level window of a class registered once per process and reaches this object
 * from it through GWLP_USERDATA. Its own procedure is installed after creation, offers each
 * message to the invoker first, then handles close and destroy. A loop, when given, is counted up
 * after creation and down on WM_DESTROY.
 */
#include "gui_framework/tests/test_window.h"

#include <mutex>

namespace GuiTest {

namespace {

const wchar_t kClassName[] = L"GuiTest::TestWindow";

void RegisterClassOnce()
{
    // Registration runs only on the first call from any thread, so later windows reuse the class.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassExW(&windowClass);
    });
}

}  // namespace

TestWindow::TestWindow(GuiFramework::IGuiLoop* loop) : m_loop(loop)
{
    RegisterClassOnce();
    HWND window = CreateWindowExW(0, kClassName, L"test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window)
    {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The procedure is swapped in only after CreateWindowExW returns, so messages sent during
        // creation reach DefWindowProcW alone. The user data is set first so the first call
        // already finds the object.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestWindow::WindowProc));
        m_window = window;
        // Counted only when a window exists, matching the single RemoveWindow on WM_DESTROY.
        if (m_loop)
            m_loop->AddWindow();
    }
}

TestWindow::~TestWindow()
{
    Destroy();
}

void TestWindow::Destroy()
{
    // m_window is cleared on WM_DESTROY, so a later Destroy or the destructor does nothing.
    if (m_window)
        DestroyWindow(m_window);
}

LRESULT CALLBACK TestWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TestWindow* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(window, message, wParam, lParam);
}

LRESULT TestWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ProcessMessage(message, wParam))
        return 0;
    if (message == WM_CLOSE)
    {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY)
    {
        // Cleared so later messages, such as WM_NCDESTROY, fall to DefWindowProcW and never reach
        // the object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        m_window = nullptr;
        if (m_loop)
            m_loop->RemoveWindow();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace GuiTest
