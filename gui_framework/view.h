// What a dialog or a composite view needs of a view it hosts.
#pragma once

#include <windows.h>

namespace GuiFramework {

struct IView
{
    // Hooks: called when a dialog or a composite view shows the view, and when a composite hides it.
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual HWND GetHwnd() = 0;

protected:
    ~IView() = default;
};

}  // namespace GuiFramework
