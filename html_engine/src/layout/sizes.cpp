/*
 * Turns a width, height or min/max bound from style into pixels, or into none when it rests on a
 * size not known yet.
 */
#include "html_engine/src/layout/sizes.h"

#include "html_engine/src/css/style.h"

namespace html_engine {

std::optional<int> ResolveSize(const Length& size, std::optional<int> reference)
{
    switch (size.unit)
    {
    // Pixels and plain numbers resolve against 0, since they need no reference size.
    case Length::Px:
    case Length::Number:
        return size.Resolve(0);
    case Length::Percent:
        if (reference)
            return size.Resolve(*reference);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<int> ResolveBound(const Length& bound, std::optional<int> reference)
{
    if (bound.unit == Length::Share)
        return 0;
    return ResolveSize(bound, reference);
}

}  // namespace html_engine
