// Per-window engine state, keyed by the window handle: the page's document and the callbacks the window
// registered. EngineLoadHtml works on any HWND (tests use made-up handles; nothing here calls Win32 on it).
//
// FindWindowState(hwnd) gives the state of a window (null when none); RemoveWindowState(hwnd) drops it
// (the window half calls it on WM_NCDESTROY). `onInvalidate`, when set, is called when the
// page needs repainting (set it to InvalidateRect). SendEvent() calls the attached element-event
// procedure when its group mask includes the group.
#pragma once

#include "html_engine/engine.h"
#include "html_engine/src/document/document.h"

#include <functional>
#include <memory>

namespace html_engine {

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
    bool loading = false;             // inside EngineLoadHtml (its callbacks may not load another page)
    bool loadedPending = false;       // a page was loaded and its document-loaded report (0xB0A) is due
    std::function<void()> onInvalidate;

    void RequestResource(const std::wstring& uri, ResourceType type, Node* principal) override;
    void Invalidate() override;
    LRESULT Notify(NMHDR* record);
    BOOL SendEvent(Node* element, UINT group, void* parameters);
};

std::shared_ptr<WindowState> FindWindowState(HWND window);
std::shared_ptr<WindowState> GetOrCreateWindowState(HWND window);
void RemoveWindowState(HWND window);

}  // namespace html_engine
