// Calls posted to a window's thread. A class T that derives from Common::Invoker<T> and offers
// GetHwnd() can hand bound calls from any thread to InvokeAsync; its window procedure offers every message
// to ProcessMessage first, which runs the call on the window's thread, in posting order. The invoker's two
// messages are registered under names made of InvokerClassName<T>, which a class may specialize.
//
// Rules kept here: a call that cannot be posted (no window yet, window gone, PostMessageW failed) is
// dropped at once; no call runs, and no stored call is destroyed, while the ticket lock is held; an
// exception that leaves a posted call ends that call only.
#pragma once

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace Common {

// The class name that goes into the invoker's registered message names: the compiler's type name, unless
// a specialization, declared before the invoker of the class is used, gives another.
template <class T>
struct InvokerClassName
{
    static std::wstring Get()
    {
        const char* name = typeid(T).name();
        return std::wstring(name, name + std::char_traits<char>::length(name));
    }
};

template <class T>
class Invoker
{
public:
    typedef boost::function<void()> Call;

    Invoker() : m_syncMessage(Register(L"Invokersync")), m_asyncMessage(Register(L"Invokerasync")) {}

    ~Invoker()
    {
        Pending dropped;
        {
            std::lock_guard<std::recursive_mutex> lock(m_ticketLock);
            dropped.swap(m_pending);
        }
        // The calls and their argument copies go here, outside the lock, unrun.
    }

    Invoker(const Invoker&) = delete;
    Invoker& operator=(const Invoker&) = delete;

    // True when the caller is not on the window's thread (or the window does not exist yet).
    bool IsInvokeRequired()
    {
        CacheWindow();
        return GetCurrentThreadId() != m_threadId.load();
    }

    // Stores the call and posts it to the window; returns at once. A call that cannot be posted is
    // dropped (freed at once, unrun).
    void InvokeAsync(Call call)
    {
        boost::shared_ptr<Call> stored = boost::make_shared<Call>(std::move(call));
        const uintptr_t ticket = reinterpret_cast<uintptr_t>(stored.get());
        CacheWindow();
        {
            std::lock_guard<std::recursive_mutex> lock(m_ticketLock);
            HWND window = m_window.load();
            if (window && IsWindow(window))
            {
                m_pending[ticket] = stored;
                if (PostMessageW(window, m_asyncMessage, static_cast<WPARAM>(ticket), kMarker))
                    return;
                m_pending.erase(ticket);
            }
        }
        // Not posted: the last reference goes when `stored` leaves, outside the lock.
    }

    // True for the invoker's two messages (the window procedure then answers 0).
    bool ProcessMessage(UINT message, WPARAM wParam)
    {
        if (message == m_syncMessage)
        {
            // Any process can post a registered message: with no call stored this does nothing.
            Call call = m_syncCall;
            if (call)
                RunGuarded(call);
            return true;
        }
        if (message == m_asyncMessage)
        {
            RunPosted(static_cast<uintptr_t>(wParam));
            return true;
        }
        return false;
    }

    // Runs and forgets the pending call of the ticket; a ticket that is not pending is ignored.
    void RunPosted(uintptr_t ticket)
    {
        Call call;
        {
            boost::shared_ptr<Call> stored;
            {
                std::lock_guard<std::recursive_mutex> lock(m_ticketLock);
                typename Pending::iterator found = m_pending.find(ticket);
                if (found == m_pending.end())
                    return;
                stored = found->second;
                m_pending.erase(found);
            }
            call.swap(*stored);
        }
        RunGuarded(call);
    }

    UINT GetSyncMessage() const { return m_syncMessage; }
    UINT GetAsyncMessage() const { return m_asyncMessage; }

    // Number of calls posted and not yet run.
    size_t GetPendingCount()
    {
        std::lock_guard<std::recursive_mutex> lock(m_ticketLock);
        return m_pending.size();
    }

private:
    typedef std::map<uintptr_t, boost::shared_ptr<Call>> Pending;

    static const LPARAM kMarker = 0x1A7E5EED;

    // The window handle and its thread, each written once: the first time the view has a window.
    void CacheWindow()
    {
        if (!m_window.load())
            m_window.store(static_cast<T*>(this)->GetHwnd());
        if (!m_threadId.load())
        {
            HWND window = m_window.load();
            if (window)
                m_threadId.store(GetWindowThreadProcessId(window, nullptr));
        }
    }

    static UINT Register(const wchar_t* suffix)
    {
        const std::wstring name = L"Common::Invoker<" + InvokerClassName<T>::Get() + L">::" + suffix;
        return RegisterWindowMessageW(name.c_str());
    }

    static void RunGuarded(const Call& call)
    {
        try
        {
            call();
        }
        catch (...)
        {
            // A failing call ends itself only; the window procedure and the next call go on.
        }
    }

    Call m_syncCall;  // the synchronous call; nothing fills it
    std::recursive_mutex m_ticketLock;
    Pending m_pending;
    const UINT m_syncMessage;
    const UINT m_asyncMessage;
    std::atomic<DWORD> m_threadId{0};
    std::atomic<HWND> m_window{nullptr};
};

}  // namespace Common
