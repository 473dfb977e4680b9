// The engine's one object per window, keyed by the window handle: the page's document, the callbacks the
// window registered and, once the engine's window procedure has seen the window, its window half.
// EngineLoadHtml works on any HWND (tests use made-up handles; nothing here calls Win32 on it).
//
// FindWindowState(hwnd) gives the state of a window (null when none); RemoveWindowState(hwnd) drops it
// (the window half does on WM_NCDESTROY). SendEvent() calls the attached element-event procedure when its
// group mask includes the group.
//
// Threads: the states are found, made and dropped on any thread (the map of them is locked, and whoever
// finds a state holds it). A state's fields (the callbacks, the document and its flags) are read and
// written, without a lock, only on the window's own thread: the thread whose messages the window
// procedure handles, where the host calls the Engine... functions for the window and its elements (for
// a made-up handle, the one thread that uses it). The window half alone is locked (m_halfLock).
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/document/document.h"

#include <memory>
#include <mutex>

namespace html_engine {

// What the engine keeps for a real window beyond its page: input, painting and what the host gives
// elements (win32/page_window.h). Told when the page must be repainted.
class WindowHalf
{
public:
    virtual ~WindowHalf() = default;
    virtual void PageChanged() = 0;
};

// Fields and functions on the window's thread only, but Half, KeepHalf and TakeHalf (see above).
struct WindowState : DocumentHost
{
    explicit WindowState(HWND window) : hwnd(window) {}

    HWND hwnd;
    EngineNotificationProc notify = nullptr;
    LPVOID notifyTag = nullptr;
    EngineElementEventProc eventProc = nullptr;
    LPVOID eventTag = nullptr;
    UINT eventGroups = 0;
    std::unique_ptr<Document> document;
    bool loading = false;        // inside EngineLoadHtml (its callbacks may not load another page)
    bool loadedPending = false;  // a page was loaded and its document-loaded report (0xB0A) is due

    void RequestResource(const std::wstring& uri, ResourceType type, Node* principal) override;
    // Tells the window half, when there is one.
    void Invalidate() override;
    LRESULT Notify(NMHDR* record);
    BOOL SendEvent(Node* element, UINT group, void* parameters);

    // The window half (null until the window procedure first sees the window). KeepHalf keeps the one
    // given unless there is one already, and answers the one kept; TakeHalf takes it away.
    std::shared_ptr<WindowHalf> Half() const;
    std::shared_ptr<WindowHalf> KeepHalf(std::shared_ptr<WindowHalf> half);
    std::shared_ptr<WindowHalf> TakeHalf();

private:
    mutable std::mutex m_halfLock;  // the window half is kept on the window's thread and read on any
    std::shared_ptr<WindowHalf> m_half;
};

std::shared_ptr<WindowState> FindWindowState(HWND window);
std::shared_ptr<WindowState> GetOrCreateWindowState(HWND window);
void RemoveWindowState(HWND window);

}  // namespace html_engine
