// The four sides of a box, each with its own value: margins, paddings, border widths, styles, colours.
#pragma once

#include <cstdint>

namespace html_engine {

enum class Side : uint8_t
{
    Top,
    Right,
    Bottom,
    Left
};

// Every side, in the order CSS lists them.
constexpr Side kAllSides[] = {Side::Top, Side::Right, Side::Bottom, Side::Left};

template <typename T>
struct Sides
{
    T top{}, right{}, bottom{}, left{};

    static Sides All(const T& value) { return {value, value, value, value}; }

    T& operator[](Side side) { return this->*Member(side); }
    const T& operator[](Side side) const { return this->*Member(side); }

    // The left and right values together, and the top and bottom ones (for numbers).
    T Horizontal() const { return left + right; }
    T Vertical() const { return top + bottom; }

private:
    static constexpr T Sides::*Member(Side side)
    {
        switch (side)
        {
        case Side::Top:
            return &Sides::top;
        case Side::Right:
            return &Sides::right;
        case Side::Bottom:
            return &Sides::bottom;
        default:
            return &Sides::left;
        }
    }
};

// Each side's value mapped by f.
template <typename T, typename F>
auto MapSides(const Sides<T>& sides, F f) -> Sides<decltype(f(sides.top))>
{
    return {f(sides.top), f(sides.right), f(sides.bottom), f(sides.left)};
}

}  // namespace html_engine
