// The open list of a drop-down select: a pop-up window of the engine's own class below the select,
// showing its options; the pointer highlights, a click or Enter chooses, Escape or a click elsewhere
// closes. It holds the mouse capture while open; the page window forwards the keys to it.
#pragma once

#include "html_engine/src/win32/back_buffer.h"
#include "html_engine/src/win32/element_ref.h"

#include <windows.h>

#include <vector>

namespace html_engine {
namespace win32 {

class PageWindow;

// Registers the pop-up's window class for a module instance (idempotent).
bool RegisterDropDownListClass(HINSTANCE instance);
void UnregisterDropDownListClass(HINSTANCE instance);

class DropDownList
{
public:
    DropDownList(PageWindow& owner, Node* select);
    ~DropDownList();
    DropDownList(const DropDownList&) = delete;
    DropDownList& operator=(const DropDownList&) = delete;

    bool IsOpen() const { return popup_ != nullptr; }
    Node* Select() const { return select_.Get(); }

    // Keys forwarded by the page window; true when the key was used.
    bool OnKey(UINT key);

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    int RowAt(int y) const;
    void Highlight(int index);
    void Choose(int index);   // hands over to the owner, which destroys this list
    void Dismiss();           // the same without a choice

    PageWindow& owner_;
    ElementRef select_;
    std::vector<ElementRef> options_;
    HWND popup_ = nullptr;
    BackBuffer buffer_;
    int highlighted_ = -1;
    int rowHeight_ = 20;
    int top_ = 0;             // scroll offset of the list, pixels
    int visibleHeight_ = 0;
    bool closing_ = false;
};

}  // namespace win32
}  // namespace html_engine
