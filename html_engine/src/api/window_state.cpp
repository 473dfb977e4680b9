/*
 * Keeps the per-window states in a process-wide map guarded by g_windowsLock and carries a state's
 * traffic with its host. Resource requests and notifications go to the registered callback as
 * WM_NOTIFY records, element events go to the attached event procedure, and repaint requests go to
 * the window half. The map hands out shared_ptrs, so a state found on one thread stays alive after
 * it is removed. Within a state, the half pointer alone is guarded, by its own lock.
 */
#include "html_engine/src/api/window_state.h"

#include <map>
#include <mutex>

namespace html_engine {

// A resource request's type is handed over as it is: the document's types are the interface's.
static_assert(unsigned(kResourceImage) == unsigned(ENGINE_RESOURCE_IMAGE) &&
                  unsigned(kResourceStyle) == unsigned(ENGINE_RESOURCE_STYLE) &&
                  unsigned(kResourceFont) == unsigned(ENGINE_RESOURCE_FONT),
              "resource types");

namespace {

std::mutex g_windowsLock;
// Read and written under g_windowsLock: its callers hold it.
std::map<HWND, std::shared_ptr<WindowState>>& Windows()
{
    static auto* windows = new std::map<HWND, std::shared_ptr<WindowState>>;  // never destroyed: used at exit
    return *windows;
}

}  // namespace

void WindowState::RequestResource(const std::wstring& uri, ResourceType type, Node* principal)
{
    EngineLoadDataRecord record{};
    record.header.hwndFrom = hwnd;
    record.header.idFrom = 0;
    record.header.code = ENGINE_LOAD_DATA;
    // uri points into the caller's string, so it is valid only while Notify runs.
    record.uri = uri.c_str();
    record.dataType = type;
    record.principal = reinterpret_cast<HELEMENT>(principal);
    Notify(&record.header);
}

void WindowState::Invalidate()
{
    if (std::shared_ptr<WindowHalf> half = Half())
        half->PageChanged();
}

std::shared_ptr<WindowHalf> WindowState::Half() const
{
    std::lock_guard<std::mutex> lock(m_halfLock);
    return m_half;
}

std::shared_ptr<WindowHalf> WindowState::KeepHalf(std::shared_ptr<WindowHalf> half)
{
    std::lock_guard<std::mutex> lock(m_halfLock);
    if (!m_half)
        m_half = std::move(half);
    return m_half;
}

std::shared_ptr<WindowHalf> WindowState::TakeHalf()
{
    std::lock_guard<std::mutex> lock(m_halfLock);
    // Moving out leaves m_half null, so later Half calls answer null.
    return std::move(m_half);
}

LRESULT WindowState::Notify(NMHDR* record)
{
    if (!notify)
        return 0;
    // The record's idFrom is passed as wParam and the record itself as lParam.
    return notify(WM_NOTIFY, record->idFrom, reinterpret_cast<LPARAM>(record), notifyTag);
}

BOOL WindowState::SendEvent(Node* element, UINT group, void* parameters)
{
    if (!eventProc)
        return FALSE;
    // ENGINE_HANDLE_INITIALIZATION reaches the procedure whatever the mask; other groups reach it
    // only when their bit is set in eventGroups.
    if (group != ENGINE_HANDLE_INITIALIZATION && (eventGroups & group) == 0)
        return FALSE;
    return eventProc(eventTag, reinterpret_cast<HELEMENT>(element), group, parameters);
}

std::shared_ptr<WindowState> FindWindowState(HWND window)
{
    std::lock_guard<std::mutex> lock(g_windowsLock);
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : it->second;
}

std::shared_ptr<WindowState> GetOrCreateWindowState(HWND window)
{
    std::lock_guard<std::mutex> lock(g_windowsLock);
    // operator[] inserts an empty slot for an unseen handle, which is then filled with a new
    // state.
    auto& slot = Windows()[window];
    if (!slot)
        slot = std::make_shared<WindowState>(window);
    return slot;
}

void RemoveWindowState(HWND window)
{
    std::shared_ptr<WindowState> gone;
    {
        std::lock_guard<std::mutex> lock(g_windowsLock);
        auto it = Windows().find(window);
        if (it == Windows().end())
            return;
        // The state is moved out under the lock but released when gone goes out of scope after the
        // lock is freed. Its destructor, and its document's, therefore never runs while other
        // threads wait on the map.
        gone = std::move(it->second);
        Windows().erase(it);
    }
}

}  // namespace html_engine
