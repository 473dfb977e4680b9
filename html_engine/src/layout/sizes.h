// What a block is laid out against, and the widths and heights its style gives it in pixels.
#pragma once

#include <cstdint>
#include <optional>

namespace html_engine {

struct Length;

// The containing block as its children see it: the width they fill and their percentages refer to, and
// its height, known only where it is given (not while it depends on its content).
struct ContainingBlock
{
    int width = 0;
    std::optional<int> height;
};

// How wide a block is when its style gives it no width of its own.
struct WidthRule
{
    enum class Kind : uint8_t
    {
        Fill,         // its containing block's width less its margins; auto side margins share what is left
        ShrinkToFit,  // its content's widest within `width` (for its margin box), never below its narrowest
        Exactly,      // its margin box `width` wide, whatever its style says: a share of a horizontal flow
    };
    Kind kind;
    int width;

    static WidthRule Fill() { return {Kind::Fill, 0}; }
    static WidthRule ShrinkToFit(int limit) { return {Kind::ShrinkToFit, limit}; }
    static WidthRule Exactly(int width) { return {Kind::Exactly, width}; }
};

// The pixels of a width or height against the containing block's (`reference`): none for auto, for a share
// of a horizontal flow's free width (the flow decides it), and for a percentage of a size not known.
std::optional<int> ResolveSize(const Length& size, std::optional<int> reference);

// The pixels of a min- or max- bound against the containing block's size: none for none and for a
// percentage of a size not known. A share, which only widths in a horizontal flow take, bounds at 0.
std::optional<int> ResolveBound(const Length& bound, std::optional<int> reference);

}  // namespace html_engine
