// CSS-selector access to a view's page: jquery::host selects elements under its window's root element,
// and the jquery functions apply one operation to every element of a list, in list order. Selector texts
// are handed to the engine literally.
#pragma once

#include "gui_framework/jquery/element.h"

#include <windows.h>

#include <string>

namespace jquery {

// The base of every HTML view: the engine window whose root element every selection starts from.
class host
{
public:
    host() = default;

    // The elements under the root element that match the selector (its first 4095 characters); an empty
    // list when the window shows no page.
    ElementList select(const std::string& selector) const;

    void set_host_window(HWND window) { m_window = window; }
    HWND host_window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

// Inserts every element of the list after the last child of every element of the target list.
ElementList& append_to(ElementList& list, const ElementList& target);
ElementList& remove(ElementList& list);
ElementList& empty(ElementList& list);
ElementList& attr(ElementList& list, const char* name, const std::wstring& value);
// Sets the disabled bit, then clears bitsToClear: 0x80 leaves the elements enabled, 0 disabled.
ElementList& enable(ElementList& list, unsigned bitsToClear);
ElementList& show(ElementList& list);
ElementList& hide(ElementList& list);
// The fragment as HTML after the last child of each element; an empty fragment clears each element.
ElementList& append(const std::wstring& fragment, ElementList& list);
// The fragment as HTML in place of each element's content; an empty fragment clears each element.
ElementList& html(const std::wstring& fragment, ElementList& list);
// The text of the first element; throws std::out_of_range on an empty list.
std::wstring text(const ElementList& list);
// A one-element list holding a new element outside any document.
ElementList create(const char* tag, const std::wstring& text);

}  // namespace jquery

// The integer in the first element's control value (its low 32 bits, whatever the value's type); throws
// std::out_of_range on an empty list.
int32_t GetFirstControlInteger(const ElementList& list);
