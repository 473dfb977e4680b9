// The tests' waits: for a condition up to a deadline, with or without this thread's window messages
// dispatched meanwhile, for another thread to take its messages, and the dispatch of what is queued now.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>

namespace TestSupport {

// Dispatches every message queued for this thread, then returns.
inline void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Dispatches this thread's messages until the condition holds or the time is up; true when it held.
// The condition is asked after each round of messages and at least every 20 ms.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;)
    {
        PumpMessages();
        if (condition())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                                  QS_ALLINPUT);
    }
}

// Dispatches this thread's messages for the time given.
inline void PumpFor(DWORD milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

// Asks the condition every 20 ms until it holds or the time is up, dispatching no messages; true when
// it held.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;)
    {
        if (condition())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)));
    }
}

// Waits until the thread of the window takes a message sent to it, which a thread does only inside a call
// that retrieves its messages (GetMessageW, PeekMessageW, a modal loop); true when it took it before the
// time was up. The message, WM_NULL, asks the window to do nothing.
inline bool WaitUntilThreadTakesMessages(HWND window, DWORD timeoutMs)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0;
}

}  // namespace TestSupport
