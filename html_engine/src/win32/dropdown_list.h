// The open list of a drop-down select: a pop-up window of the engine's own class below the select,
// showing its options; the pointer highlights, a click or Enter chooses, Escape or a click elsewhere
// closes. It holds the mouse capture while open; its select's behaviour (DropDownSelect) forwards the keys
// to it.
#pragma once

#include "html_engine/src/dom/node_ref.h"
#include "html_engine/src/win32/back_buffer.h"

#include <windows.h>

#include <vector>

namespace html_engine {
namespace win32 {

class DropDownSelect;

// Registers the pop-up's window class for a module instance (idempotent).
bool RegisterDropDownListClass(HINSTANCE instance);
void UnregisterDropDownListClass(HINSTANCE instance);

class DropDownList
{
public:
    DropDownList(DropDownSelect& owner, Node* select);
    ~DropDownList();
    DropDownList(const DropDownList&) = delete;
    DropDownList& operator=(const DropDownList&) = delete;

    bool IsOpen() const { return m_popup != nullptr; }
    Node* Select() const { return m_select.Get(); }

    // Keys forwarded by the page window; true when the key was used.
    bool OnKey(UINT key);

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnMouseMove(POINT at);
    void OnButtonDown(POINT at);
    void OnButtonUp(POINT at);
    void OnWheel(int delta);
    void Paint();
    bool InClient(POINT at) const;
    int RowAt(int y) const;
    void Highlight(int index);
    void Choose(int index);  // hands over to the owner, which destroys this list
    void Dismiss();          // the same without a choice

    DropDownSelect& m_owner;
    NodeRef m_select;
    std::vector<NodeRef> m_options;
    HWND m_popup = nullptr;
    BackBuffer m_buffer;
    int m_highlighted = -1;
    int m_rowHeight = 20;
    int m_top = 0;  // scroll offset of the list, pixels
    int m_visibleHeight = 0;
    bool m_closing = false;
};

}  // namespace win32
}  // namespace html_engine
