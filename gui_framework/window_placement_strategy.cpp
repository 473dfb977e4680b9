/*
 * Saves a window's placement to the file at m_path when the window closes and restores it when the
 * strategy is attached. SavePlacement turns the system's WINDOWPLACEMENT into a Placement record
 * for SavePlacementFile. RestorePlacement reads that record back, measures the page's minimum
 * content size and the primary work area, and lets ChooseRestoredPosition pick the normal
 * rectangle before applying it.
 */
#include "gui_framework/window_placement_strategy.h"

#include "gui_framework/placement_file.h"
#include "gui_framework/placement_rule.h"

#include <filesystem>

namespace GuiFramework {

HtmlWindowPlacementStrategy::HtmlWindowPlacementStrategy(std::wstring path) : m_path(std::move(path))
{
    // parent_path of a bare file name is empty, and create_directories is not called for it.
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
}

LRESULT HtmlWindowPlacementStrategy::OnMessage(HWND window, UINT message, WPARAM, LPARAM, int*)
{
    // The window still exists at WM_CLOSE, so its placement can be read before it is destroyed.
    if (message == WM_CLOSE)
        SavePlacement(window);
    return 0;
}

bool HtmlWindowPlacementStrategy::Attach(HWND window)
{
    RestorePlacement(window);
    return false;
}

void HtmlWindowPlacementStrategy::SavePlacement(HWND window)
{
    WINDOWPLACEMENT current = {};
    current.length = sizeof(current);
    if (!GetWindowPlacement(window, &current))
        return;
    Placement placement;
    placement.normalPosition = current.rcNormalPosition;
    // rcNormalPosition is the restored rectangle even for a maximized window, so the zoom state
    // has to be kept beside it.
    placement.maximized = IsZoomed(window) != FALSE;
    SavePlacementFile(m_path, placement);
}

bool HtmlWindowPlacementStrategy::LoadPlacement(Placement& placement)
{
    return LoadPlacementFile(m_path, placement);
}

void HtmlWindowPlacementStrategy::RestorePlacement(HWND window)
{
    Placement placement;
    LoadPlacement(placement);  // a failed load leaves a position the rule rejects

    SIZE minimum;
    minimum.cx = EngineMinContentWidth(window);
    // The minimum height is measured at the minimum width, the narrowest layout the page allows.
    minimum.cy = EngineMinContentHeight(window, static_cast<UINT>(minimum.cx));
    RECT workArea = {0, 0, 0, 0};
    // If the query fails, the work area stays all zero and its size is 0 by 0.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    SIZE workSize = {workArea.right - workArea.left, workArea.bottom - workArea.top};

    WINDOWPLACEMENT restored = {};
    restored.length = sizeof(restored);
    restored.flags = 0;
    if (placement.maximized)
        restored.showCmd = SW_SHOWMAXIMIZED;
    else
        restored.showCmd = IsWindowVisible(window) ? SW_SHOWNORMAL : SW_HIDE;
    restored.rcNormalPosition = ChooseRestoredPosition(placement.normalPosition, minimum, workSize);
    SetWindowPlacement(window, &restored);
    SetForegroundWindow(window);
}

}  // namespace GuiFramework
