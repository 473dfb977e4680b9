/*
 * Decides where a window reopens. ChooseRestoredPosition checks the saved width and height in
 * 64-bit arithmetic against the minimum and the work area, and requires an overlap with the work
 * area. It then slides the rectangle inside with MoveInside, or else falls back to
 * CenteredPosition.
 */
#include "gui_framework/placement_rule.h"

#include <cstdint>

namespace GuiFramework {
namespace {

bool SpanFits(int64_t span, int64_t minimum, int64_t maximum)
{
    // span >= 0 rejects inverted rectangles even when the minimum is zero or negative.
    return span >= 0 && span >= minimum && span <= maximum;
}

// Moves [low, high) by as little as possible so that it lies within [0, limit); the span fits.
void MoveInside(LONG& low, LONG& high, LONG limit)
{
    // The far edge is moved first, then the near one. Because the span fits the limit, the second
    // shift cannot push the far edge back out: [900, 1100) with limit 1000 becomes [800, 1000).
    if (high > limit)
    {
        LONG shift = high - limit;
        low -= shift;
        high -= shift;
    }
    if (low < 0)
    {
        LONG shift = -low;
        low += shift;
        high += shift;
    }
}

}  // namespace

RECT CenteredPosition(SIZE minimum, SIZE workArea)
{
    RECT position;
    position.left = (workArea.cx - minimum.cx) / 2;
    position.top = (workArea.cy - minimum.cy) / 2;
    position.right = position.left + minimum.cx;
    position.bottom = position.top + minimum.cy;
    return position;
}

RECT ChooseRestoredPosition(const RECT& saved, SIZE minimum, SIZE workArea)
{
    const int64_t width = static_cast<int64_t>(saved.right) - saved.left;
    const int64_t height = static_cast<int64_t>(saved.bottom) - saved.top;
    RECT area = {0, 0, workArea.cx, workArea.cy};
    RECT overlap;
    if (!SpanFits(width, minimum.cx, workArea.cx) || !SpanFits(height, minimum.cy, workArea.cy) ||
        !IntersectRect(&overlap, &saved, &area))
        return CenteredPosition(minimum, workArea);
    RECT position = saved;
    MoveInside(position.left, position.right, workArea.cx);
    MoveInside(position.top, position.bottom, workArea.cy);
    return position;
}

}  // namespace GuiFramework
