// A small real window for the posted-call and loop tests: it offers every message to its invoker first,
// and counts itself in and out of a loop on WM_CREATE and WM_DESTROY when it has one.
#pragma once

#include "common/invoker.h"
#include "gui_framework/gui_loop.h"

#include <windows.h>

namespace GuiTest {

class TestWindow : public Common::Invoker<TestWindow>
{
public:
    explicit TestWindow(GuiFramework::IGuiLoop* loop = nullptr);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND GetHwnd() const { return m_window; }
    void Destroy();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    GuiFramework::IGuiLoop* m_loop;
    HWND m_window = nullptr;
};

}  // namespace GuiTest
