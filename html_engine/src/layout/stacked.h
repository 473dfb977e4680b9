// Children of a box whose element children are stacked (Box::stacked): found by position instead of
// one by one, so that a long list costs what its visible part costs.
#pragma once

#include <cstddef>

namespace html_engine {

class Node;

// The index of the first child of `parent` whose border box reaches below y (document coordinates);
// every laid out element child before it lies wholly above y. For a parent whose box is stacked.
size_t FirstChildBelow(const Node* parent, int y);

}  // namespace html_engine
