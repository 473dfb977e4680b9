// The window side of a modal dialog that hosts one HTML view: a borderless dialog made from an in-memory
// template, owned by the parent view's window (or the desktop), with the view as its only child, both
// sized to the page's minimum content size and centred over the owner. Dragging a caption area of the
// page moves the dialog. The dialog ends when the view's window is destroyed (WM_PARENTNOTIFY with
// exactly WM_DESTROY, the child of identifier 0); WM_CLOSE sent to the dialog closes the view first.
#pragma once

#include <windows.h>

#include <boost/shared_ptr.hpp>

namespace GuiFramework {

class HtmlView;

struct HtmlDialogImpl final
{
    static const DWORD DefaultStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    HtmlDialogImpl(DWORD style, DWORD extendedStyle) : m_style(style), m_extendedStyle(extendedStyle) {}
    HtmlDialogImpl(const HtmlDialogImpl&) = delete;
    HtmlDialogImpl& operator=(const HtmlDialogImpl&) = delete;

    // Runs the dialog's modal loop on the calling thread and returns when it has ended: 0, or -1 when the
    // dialog could not be created, there is no view window to host (no view, or its window is gone), or an
    // exception left the dialog's handling (the dialog then ended, with the view's window).
    virtual INT_PTR DoModal();

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam);
    void InitDialog();
    void CenterWindow();

    DWORD m_style;
    DWORD m_extendedStyle;
    HWND m_dialog = nullptr;  // set on WM_INITDIALOG
    boost::shared_ptr<HtmlView> m_parent;
    boost::shared_ptr<HtmlView> m_view;
};

// Where a window of the given rectangle goes when centred over the centre rectangle (signed division
// rounding toward zero) and then moved inside the area, right and bottom edges first: a window larger
// than the area starts at its left or top edge.
POINT CenterInArea(const RECT& window, const RECT& centre, const RECT& area);

}  // namespace GuiFramework
