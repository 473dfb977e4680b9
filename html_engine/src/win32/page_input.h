// The page window's input: the mouse, the wheel and the keys. Each message goes to the part it concerns
// (the scroll bars, the pressed button, the drop-down selects) and, as an event, to the handlers of the
// element under the pointer or with the focus; the element under the pointer and its ancestors are
// hovered, and the mouse leaving the window is tracked.
#pragma once

#include "html_engine/src/win32/button_press.h"
#include "html_engine/src/win32/dropdown_select.h"
#include "html_engine/src/win32/hover_focus.h"
#include "html_engine/src/win32/scroll_bar_input.h"
#include "html_engine/src/win32/window_messages.h"

#include <windows.h>

namespace html_engine {
namespace win32 {

class PageWindow;

class PageInput
{
public:
    explicit PageInput(PageWindow& page);
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

    // The answer to a mouse, key, capture or focus message; none for any other.
    MessageAnswer Handle(UINT message, WPARAM wParam, LPARAM lParam);

    ScrollBarLook ScrollBarsLook() const { return m_scrollBars.Look(); }
    void CloseList() { m_dropDownSelect.Close(); }
    // Lets every element go: the window is being destroyed.
    void Forget();

private:
    void OnMouseMove(POINT at, WPARAM keys);
    void OnButtonDown(POINT at, WPARAM keys, UINT button);
    void OnButtonUp(POINT at, WPARAM keys, UINT button);
    void OnDoubleClick(POINT at, WPARAM keys);
    MessageAnswer OnWheel(POINT screen, int delta, WPARAM keys);
    MessageAnswer OnKeyDown(UINT key);
    void OnMouseLeave();
    void OnCaptureChanged(HWND capture);

    // A left press the page's handlers left to the engine: a drop-down select or a button takes it.
    void PressControl(Node* node);
    Node* HitTest(POINT at) const;
    // Hovers `node`: the element left and the one entered are told.
    void HoverOver(Node* node);
    void TrackLeave();

    PageWindow& m_page;
    bool m_trackingLeave = false;  // the window asked to be told when the mouse leaves it
    HoverAndFocus m_hoverFocus;
    ScrollBarInput m_scrollBars;
    ButtonPress m_buttonPress;
    DropDownSelect m_dropDownSelect;
};

}  // namespace win32
}  // namespace html_engine
