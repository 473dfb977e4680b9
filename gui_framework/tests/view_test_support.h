// Helpers of the view and strategy tests: an in-memory page storage, a loop that only counts, strategies
// that record or answer as told, and a view that records its own handling.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "gui_framework/html_view.h"
#include "gui_framework/self_storage.h"
#include "gui_framework/tests/fake_engine.h"
#include "tests/support/waits.h"

namespace ViewTest {

class MemoryStorage : public GuiFramework::IStorage
{
public:
    std::map<std::wstring, std::string> files;
    bool failing = false;  // GetItem throws, as a failing storage might
    std::vector<std::wstring> asked;

    GuiFramework::StorageItemPtr GetItem(std::wstring name) override
    {
        asked.push_back(name);
        if (failing)
            throw std::runtime_error("storage failure");
        auto found = files.find(name);
        if (found == files.end())
            return boost::make_shared<GuiFramework::SelfStorageItem>();
        return boost::make_shared<GuiFramework::SelfStorageItem>(
            reinterpret_cast<const unsigned char*>(found->second.data()), static_cast<uint32_t>(found->second.size()));
    }
};

class CountingLoop : public GuiFramework::IGuiLoop
{
public:
    int count = 0;
    int Run() override { return 0; }
    void AddWindow() override { ++count; }
    void RemoveWindow() override { --count; }
    void Post(GuiFramework::LoopTaskPtr) override {}
};

// The trace entry of a page mouse event (no window message has this number).
const UINT kMouseEventTrace = 0xFFFF0001u;

// Records every message it sees under its name; handles the messages it is told to, with their result.
class ScriptedStrategy : public GuiFramework::IHtmlViewStrategy
{
public:
    ScriptedStrategy(std::string name, uint32_t priority) : name(std::move(name)), priority(priority) {}

    std::string name;
    uint32_t priority;
    std::map<UINT, LRESULT> handles;
    std::set<UINT> throwsOn;
    bool mouseAnswer = false;
    int attachCalls = 0;
    int mouseCalls = 0;
    std::vector<std::pair<UINT, WPARAM>> seen;

    uint32_t GetPriority() override { return priority; }
    LRESULT OnMessage(HWND, UINT message, WPARAM wParam, LPARAM, int* handled) override
    {
        seen.push_back(std::make_pair(message, wParam));
        FakeEngine::Get().trace.push_back(std::make_pair(name, message));
        if (throwsOn.count(message))
            throw std::runtime_error("strategy failure");
        auto found = handles.find(message);
        if (found == handles.end())
            return 0;
        *handled = 1;
        return found->second;
    }
    bool OnMouse(HWND, HELEMENT, EngineMouseParams*) override
    {
        ++mouseCalls;
        FakeEngine::Get().trace.push_back(std::make_pair(name, kMouseEventTrace));
        return mouseAnswer;
    }
    bool Attach(HWND) override
    {
        ++attachCalls;
        return false;
    }
    bool Saw(UINT message) const
    {
        for (auto& entry : seen)
        {
            if (entry.first == message)
                return true;
        }
        return false;
    }
};

// A view that writes its own handling into the trace.
class TracingView final : public GuiFramework::HtmlView
{
public:
    TracingView(const std::wstring& page, const GuiFramework::ViewParams& params) : HtmlView(page, params) {}

    std::vector<WPARAM> resizes;
    bool throwOnBehavior = false;
    std::vector<UINT> behaviorCommands;

    void OnResize(WPARAM kind) override
    {
        resizes.push_back(kind);
        FakeEngine::Get().trace.push_back(std::make_pair(std::string("view"), static_cast<UINT>(WM_SIZE)));
    }
    bool OnBehaviorEvent(HELEMENT, EngineBehaviorEventParams* parameters) override
    {
        behaviorCommands.push_back(parameters->cmd);
        if (throwOnBehavior)
            throw std::out_of_range("invalid vector<T> subscript");
        return true;
    }
};

struct ViewFixtureData
{
    boost::shared_ptr<MemoryStorage> storage = boost::make_shared<MemoryStorage>();
    boost::shared_ptr<CountingLoop> loop = boost::make_shared<CountingLoop>();

    GuiFramework::ViewParams Params() const
    {
        GuiFramework::ViewParams params;
        params.instance = GetModuleHandleW(nullptr);
        params.loop = loop;
        params.storage = storage;
        return params;
    }
};

using TestSupport::PumpMessages;
using TestSupport::PumpUntil;

// What HtmlView::Show does, but the window does not take the activation (and the keyboard focus) from
// the windows of other tests on the same desktop.
inline void ShowWithoutActivating(GuiFramework::HtmlView& view)
{
    EngineUpdateWindow(view.GetHwnd());
    ShowWindow(view.GetHwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(view.GetHwnd());
}

// A left click (move, press, release) on the centre of the first element of the view's page that the
// selector finds, sent to the view's window; false when none is found.
inline bool ClickElement(GuiFramework::HtmlView& view, const char* selector)
{
    ElementList found = view.select(selector);
    if (found.empty())
        return false;
    RECT box = {};
    EngineGetElementLocation(found[0].handle(), &box);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageW(view.GetHwnd(), WM_MOUSEMOVE, 0, at);
    SendMessageW(view.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(view.GetHwnd(), WM_LBUTTONUP, 0, at);
    PumpMessages();
    return true;
}

inline std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline BOOL CALLBACK CountViewWindow(HWND window, LPARAM counter)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == GuiFramework::HtmlView::kClassName)
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Windows of the view class that belong to this thread.
inline int ViewWindowsOfThisThread()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountViewWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace ViewTest
