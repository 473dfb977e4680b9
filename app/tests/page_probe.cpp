#include "app/tests/page_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>

#include "common/win_handles.h"

namespace PageProbe {

namespace {

UINT ProbeMessage()
{
    static const UINT message = RegisterWindowMessageW(L"PageProbe::Probe");
    return message;
}

// How long a probe waits for the window's thread to take it.
const UINT kAnswerTimeoutMs = 10000;

// A probe sent to a window's thread. The prober waits for it a bounded time; when the window's thread
// takes the message after that, it finds the probe given up and does not run it (the probe reads and
// writes the prober's locals). The lock keeps the two apart: a probe that has started finishes before
// the prober gives up.
struct SentProbe
{
    explicit SentProbe(const std::function<void()>& run) : probe(run) {}
    const std::function<void()>& probe;
    std::mutex lock;
    bool ran = false;
    bool givenUp = false;
};

// Runs the probe a window's thread was sent, before the window's own procedure sees the message.
LRESULT CALLBACK RunSentProbe(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == ProbeMessage() && sent->wParam == GetCurrentProcessId())
    {
        const std::shared_ptr<SentProbe> probe = *reinterpret_cast<const std::shared_ptr<SentProbe>*>(sent->lParam);
        const std::lock_guard<std::mutex> guard(probe->lock);
        if (!probe->givenUp)
        {
            probe->probe();
            probe->ran = true;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The engine's functions for a window run on the window's own thread (its page has no lock): a probe of
// a window of another thread, such as a pop-up that a worker shows, runs there, through a hook of that
// thread's sent messages, while this thread waits, at most kAnswerTimeoutMs: a window's thread that has
// not taken the probe by then fails the test. False when the probe did not run.
bool OnWindowThread(HWND window, const std::function<void()>& probe)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread == 0)
        return false;
    if (thread == GetCurrentThreadId())
    {
        probe();
        return true;
    }
    const Common::WindowsHook hook(SetWindowsHookExW(WH_CALLWNDPROC, &RunSentProbe, nullptr, thread));
    if (!hook)
        return false;
    const auto sent = std::make_shared<SentProbe>(probe);
    // The message carries a reference of its own to the probe.
    auto carried = std::make_unique<std::shared_ptr<SentProbe>>(sent);
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutW(window, ProbeMessage(), GetCurrentProcessId(), reinterpret_cast<LPARAM>(carried.get()),
                            SMTO_NORMAL, kAnswerTimeoutMs, &result) != 0;
    const std::lock_guard<std::mutex> guard(sent->lock);
    if (answered || sent->ran)
        return sent->ran;
    sent->givenUp = true;
    // The window's thread may still take the message (and the probe with it, given up): its reference
    // stays, and is never freed when the message does not reach the hook.
    carried.release();
    ADD_FAILURE() << "the thread of window " << window << " did not take a page probe within "
                  << kAnswerTimeoutMs / 1000 << " s";
    return false;
}

BOOL CALLBACK Collect(HELEMENT element, LPVOID tag)
{
    if (EngineElementAddRef(element) == 0)
        static_cast<std::vector<HELEMENT>*>(tag)->push_back(element);
    return FALSE;
}

void CALLBACK ReceiveText(const wchar_t* text, UINT length, LPVOID tag)
{
    if (text)
        static_cast<std::wstring*>(tag)->assign(text, length);
}

}  // namespace

Elements::Elements(HWND window, const char* selector)
{
    HELEMENT root = nullptr;
    if (EngineRootElement(window, &root) == 0 && root)
    {
        EngineSelectElements(root, selector, Collect, &m_handles);
        EngineElementRelease(root);
    }
}

Elements::~Elements()
{
    for (HELEMENT handle : m_handles)
        EngineElementRelease(handle);
}

std::wstring Text(HELEMENT element)
{
    std::wstring text;
    EngineGetElementText(element, ReceiveText, &text);
    return text;
}

std::wstring Text(HWND window, const char* selector)
{
    std::wstring text;
    OnWindowThread(window, [&] {
        Elements found(window, selector);
        if (found.Count())
            text = Text(found[0]);
    });
    return text;
}

std::vector<std::wstring> ChildTexts(HWND window, const char* selector)
{
    std::vector<std::wstring> texts;
    OnWindowThread(window, [&] {
        Elements found(window, selector);
        if (!found.Count())
            return;
        UINT count = 0;
        EngineGetChildrenCount(found[0], &count);
        for (UINT i = 0; i < count; ++i)
        {
            HELEMENT child = nullptr;
            if (EngineGetNthChild(found[0], i, &child) == 0 && child)
            {
                texts.push_back(Text(child));
                EngineElementRelease(child);
            }
        }
    });
    return texts;
}

bool IsDisabled(HWND window, const char* selector)
{
    UINT state = 0;
    OnWindowThread(window, [&] {
        Elements found(window, selector);
        if (found.Count())
            EngineGetElementState(found[0], &state);
    });
    return (state & ENGINE_STATE_DISABLED) != 0;
}

bool SetControlInteger(HWND window, const char* selector, int value)
{
    bool set = false;
    OnWindowThread(window, [&] {
        Elements found(window, selector);
        if (!found.Count())
            return;
        EngineValue number;
        EngineValueInit(&number);
        EngineValueIntDataSet(&number, value, ENGINE_VALUE_INT, 0);
        set = EngineSetValue(found[0], &number) == 0;
        EngineValueClear(&number);
    });
    return set;
}

POINT Centre(HWND window, const char* selector)
{
    POINT centre{-1, -1};
    OnWindowThread(window, [&] {
        Elements found(window, selector);
        RECT box = {};
        if (found.Count() && EngineGetElementLocation(found[0], &box) == 0)
            centre = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    });
    return centre;
}

void Click(HWND window, POINT point)
{
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

bool ClickElement(HWND window, const char* selector)
{
    POINT centre = Centre(window, selector);
    if (centre.x < 0)
        return false;
    Click(window, centre);
    return true;
}

namespace {

struct PopupSearch
{
    HWND mainWindow;
    HWND found;
};

BOOL CALLBACK FindPopupIn(HWND window, LPARAM tag)
{
    PopupSearch* search = reinterpret_cast<PopupSearch*>(tag);
    if (window == search->mainWindow || !IsWindowVisible(window))
        return TRUE;
    HWND view = FindWindowExW(window, nullptr, L"GuiFramework::HtmlView", nullptr);
    if (!view)
        return TRUE;
    search->found = view;
    return FALSE;
}

}  // namespace

HWND FindPopupView(HWND mainWindow)
{
    PopupSearch search = {mainWindow, nullptr};
    EnumWindows(FindPopupIn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace PageProbe
