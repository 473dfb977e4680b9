#include "html_engine/src/layout/stacked.h"

#include "html_engine/src/layout/box.h"

namespace html_engine {

size_t FirstChildBelow(const Node* parent, int y)
{
    const auto& children = parent->Children();
    size_t low = 0, high = children.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        // The first laid out element at or after the middle: text and elements not rendered have no box.
        size_t probe = middle;
        while (probe < high && !(children[probe]->IsElement() && BoxOf(children[probe]).laidOut))
            ++probe;
        if (probe == high)
            high = middle;
        else if (BoxOf(children[probe]).border.bottom() <= y)
            low = probe + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace html_engine
