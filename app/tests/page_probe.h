// Reads a live page and drives it with mouse input, for the tests that run the real main window. The
// functions that take a window read its page on the window's own thread, whichever thread calls them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "html_engine/engine.h"

namespace PageProbe {

// The elements that match the selector in the window's page (each handle carries one reference that
// the returned Elements releases). Made and used on the window's thread.
class Elements
{
public:
    Elements(HWND window, const char* selector);
    ~Elements();
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;

    size_t Count() const { return m_handles.size(); }
    HELEMENT operator[](size_t i) const { return m_handles[i]; }

private:
    std::vector<HELEMENT> m_handles;
};

std::wstring Text(HELEMENT element);
// The text of the first match; empty when none matches.
std::wstring Text(HWND window, const char* selector);
// The texts of the element's children, one per child.
std::vector<std::wstring> ChildTexts(HWND window, const char* selector);
bool IsDisabled(HWND window, const char* selector);
// Sets the first match's control value to an integer (as choosing an option of a drop-down does).
bool SetControlInteger(HWND window, const char* selector, int value);
// The centre of the first match in client coordinates; (-1, -1) when none matches.
POINT Centre(HWND window, const char* selector);

// A left click (move, press, release) at a client point, posted as real mouse messages.
void Click(HWND window, POINT point);
bool ClickElement(HWND window, const char* selector);

// The view window of a visible pop-up dialog (a top-level window other than the main one that hosts a
// view as its child); null when none is open.
HWND FindPopupView(HWND mainWindow);

}  // namespace PageProbe
