// What the window half knows of the page's controls: which elements are buttons, drop-down lists and
// scroll containers, their state, and the properties of the style sheets that shape their parts.
#pragma once

#include "html_engine/src/document/document.h"
#include "html_engine/src/dom/node.h"

#include <windows.h>

#include <string>
#include <vector>

namespace html_engine {
namespace win32 {

// A `behavior` name the window half implements itself ("button", "dropdown-select"); any other
// non-empty name but "none" is the host's to give (the attach-behaviour notification).
bool IsEngineBehavior(const std::string& name);
bool IsHostBehavior(const std::string& name);

bool IsDisabled(const Node* node);  // disabled itself or through an ancestor
// Sets and clears state bits of an element (hover, active, focus), restyling it as they change.
void ChangeState(Node* node, unsigned set, unsigned clear);
Node* ButtonOf(Node* node);           // the button the node is or is inside; null when none
Node* DropDownOf(Node* node);         // the drop-down select the node is or is inside
Node* ScrollContainerOf(Node* node);  // nearest scroll container whose content overflows

// The raw text of a property that the cascade kept for the element ("" when none).
std::string StyleText(const Node* node, const std::string& property);
int StylePixels(const Node* node, const std::string& property, int fallback);
std::wstring StyleUrl(const Node* node, const std::string& property);  // resolved url(...) or ""
bool StyleColor(const Node* node, const std::string& property, Color& colour);

// Drop-down lists.
std::vector<Node*> Options(const Node* select);
int OptionValue(const Node* option, int index);
int SelectedIndex(Node* select);  // the current option's index (the first when none)
std::wstring OptionText(const Node* option);

// Vertical scroll bar of a scroll container, in client coordinates.
struct ScrollBar
{
    bool visible = false;
    RECT track{};
    RECT thumb{};
    int visibleHeight = 0;
    int contentHeight = 0;
    int maxScroll = 0;
    int scroll = 0;
};
ScrollBar ScrollBarOf(Document& document, Node* container);
// The scroll offset that puts the thumb's top at `thumbTop` (client y).
int ScrollForThumb(const ScrollBar& bar, int thumbTop);

}  // namespace win32
}  // namespace html_engine
