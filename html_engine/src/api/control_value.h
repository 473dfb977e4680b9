// The control value of an element (EngineGetValue/EngineSetValue): a select's current option's value, an
// input's value or checked state, else the element's text.
#pragma once

#include "html_engine/engine.h"

namespace html_engine {

class Node;

// Fills an initialised value record with the element's control value.
void GetControlValue(const Node* element, EngineValue* value);
bool SetControlValue(Node* element, const EngineValue* value);

}  // namespace html_engine
