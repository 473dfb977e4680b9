// Remembers where a view's window was: on close it saves the window's normal position and whether it was
// maximized to a file; when attached it reads the file back, checks the position against the work area
// and the page's minimum size, and places the window (the minimum size centred when the saved position
// does not fit).
#pragma once

#include "gui_framework/html_view_strategy.h"
#include "gui_framework/placement_archive.h"

#include <string>

namespace GuiFramework {

class HtmlWindowPlacementStrategy : public HtmlViewStrategyDummy
{
public:
    typedef WindowPlacementRecord Placement;

    // Creates the file's folder with every missing parent; throws std::filesystem::filesystem_error when
    // that fails.
    explicit HtmlWindowPlacementStrategy(std::wstring path);

    // Saves the placement on WM_CLOSE; never marks a message handled.
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) override;
    // Restores the placement; false.
    bool Attach(HWND window) override;

    // Saves the window's normal position and maximized state; the window stays as it is. Failures are
    // ignored: the old file stays.
    void SavePlacement(HWND window);
    bool LoadPlacement(Placement& placement);
    // A visible window stays visible; a hidden one stays hidden unless the file says maximized.
    void RestorePlacement(HWND window);

    const std::wstring& GetPath() const { return m_path; }

private:
    std::wstring m_path;
};

}  // namespace GuiFramework
