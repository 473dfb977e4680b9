// Behaviour of the form elements the pages use: a select's options and its current option, and the
// windowed element.
//
// The window half's drop-down shows Options(select) and marks the chosen one with
// SetCurrentOption(); the caption shows CurrentOption(select)'s text.
#pragma once

#include <vector>

namespace html_engine {

class Node;

// An element that shows a window of the host's on its box (a `widget`): the window half asks the host
// for that window when the element is laid out in a page for the first time.
bool IsWindowedElement(const Node* node);

std::vector<Node*> Options(const Node* select);
// The option with the current state bit, else the first one marked selected, else the first option.
Node* CurrentOption(const Node* select);
void SetCurrentOption(Node* select, Node* option);

}  // namespace html_engine
