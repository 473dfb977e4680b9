// The page probe over a real page window of another thread: it reads the page on that thread, and when
// that thread does not take the probe, the probe gives up after its bound and fails the test with a
// message, where it would otherwise wait for as long as the thread does not answer.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/tests/page_probe.h"
#include "common/win_handles.h"

using namespace PageProbe;

namespace {

const char kPage[] = "<html><body><p id=\"greeting\">Read on the page's own thread</p></body></html>";
const wchar_t kGreeting[] = L"Read on the page's own thread";
const wchar_t kPageClass[] = L"PageProbeTest::Page";

// Posted to the page window: its thread stops taking messages until released.
const UINT kStopTakingMessages = WM_APP + 1;

// A page window on a thread of its own, which takes its messages (sent ones too) until told to stop.
class PageOnItsThread
{
public:
    PageOnItsThread()
        : m_ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_stopped(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_thread([this] { Run(); })
    {
        WaitForSingleObject(m_ready.Get(), INFINITE);
    }
    ~PageOnItsThread()
    {
        SetEvent(m_release.Get());
        if (m_window)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    PageOnItsThread(const PageOnItsThread&) = delete;
    PageOnItsThread& operator=(const PageOnItsThread&) = delete;

    HWND Window() const { return m_window; }
    bool Loaded() const { return m_loaded; }

    // Returns once the window's thread waits, taking no message, for Release.
    void StopTakingMessages()
    {
        PostMessageW(m_window, kStopTakingMessages, 0, 0);
        WaitForSingleObject(m_stopped.Get(), INFINITE);
    }
    void Release() { SetEvent(m_release.Get()); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kStopTakingMessages)
        {
            auto* self = reinterpret_cast<PageOnItsThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            SetEvent(self->m_stopped.Get());
            WaitForSingleObject(self->m_release.Get(), INFINITE);
            return 0;
        }
        BOOL handled = FALSE;
        const LRESULT result = EngineWindowProc(window, message, wParam, lParam, &handled);
        if (handled)
            return result;
        if (message == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = &PageOnItsThread::WindowProc;
        info.hInstance = instance;
        info.lpszClassName = kPageClass;
        RegisterClassExW(&info);
        const HWND window = CreateWindowExW(0, kPageClass, L"page probe test", WS_POPUP, 20, 20, 300, 100, nullptr,
                                            nullptr, instance, nullptr);
        if (window)
        {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            m_loaded =
                EngineLoadHtml(window, reinterpret_cast<const BYTE*>(kPage), UINT(sizeof(kPage) - 1), L"/") != FALSE;
            ShowWindow(window, SW_SHOWNOACTIVATE);
        }
        m_window = window;
        SetEvent(m_ready.Get());
        if (!window)
            return;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    Common::UniqueHandle m_ready, m_stopped, m_release;
    HWND m_window = nullptr;
    bool m_loaded = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

class PageProbeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EngineStart(GetModuleHandleW(nullptr), TRUE); }
    void SetUp() override
    {
        ASSERT_TRUE(page.Window()) << "the page window was not made";
        ASSERT_TRUE(page.Loaded()) << "the page was not loaded";
        ASSERT_NE(GetCurrentThreadId(), GetWindowThreadProcessId(page.Window(), nullptr));
    }

    PageOnItsThread page;
};

TEST_F(PageProbeTest, ReadsThePageOfAWindowOfAnotherThread)
{
    EXPECT_EQ(kGreeting, Text(page.Window(), "#greeting"));
    EXPECT_GE(Centre(page.Window(), "#greeting").x, 0);
}

TEST_F(PageProbeTest, AWindowWhoseThreadDoesNotTakeTheProbeFailsTheTestWithinTheProbesBound)
{
    page.StopTakingMessages();
    std::wstring text = L"not read";
    // Without a bound the probe waits here until the thread is released, which is after it returns.
    EXPECT_NONFATAL_FAILURE(text = Text(page.Window(), "#greeting"), "did not take a page probe within 10 s");
    EXPECT_EQ(L"", text);

    // Taking its messages again, the thread gets the probe given up, which it does not run; the next probe
    // is answered.
    page.Release();
    EXPECT_EQ(kGreeting, Text(page.Window(), "#greeting"));
}

}  // namespace
