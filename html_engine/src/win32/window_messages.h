// What the window half reads from window messages and answers to them: the point a mouse message carries,
// and a handler's answer (none: the message is not handled, and the hosting window's own processing sees
// it).
#pragma once

#include <windows.h>
#include <windowsx.h>

#include <optional>

namespace html_engine {
namespace win32 {

using MessageAnswer = std::optional<LRESULT>;

constexpr MessageAnswer kHandled{0};  // handled, with the result 0
constexpr MessageAnswer kPassedOn{};  // not handled

// The point of a mouse message (client coordinates; screen coordinates for the wheel).
inline POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

inline bool Inside(const RECT& area, POINT point)
{
    return point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
}

}  // namespace win32
}  // namespace html_engine
