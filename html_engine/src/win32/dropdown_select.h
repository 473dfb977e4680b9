// The engine's `dropdown-select` behaviour: a left click on a select opens its list (DropDownList) or
// closes it; while the select has the focus, the arrow keys, Home and End choose among its options and F4
// and Space open the list, which takes the keys while it is open. A choice sets the select's value and
// sends selection-changed to its handlers.
#pragma once

#include "html_engine/src/win32/dropdown_list.h"

#include <windows.h>

#include <memory>

namespace html_engine {
namespace win32 {

class PageWindow;

class DropDownSelect
{
public:
    explicit DropDownSelect(PageWindow& page) : m_page(page) {}
    DropDownSelect(const DropDownSelect&) = delete;
    DropDownSelect& operator=(const DropDownSelect&) = delete;

    HWND Hwnd() const;  // the page window
    bool IsOpen() const { return m_list != nullptr; }
    // A left click on `select`: its list opens, or closes when it was open.
    void Toggle(Node* select);
    // A key down with `focused` focused: true when it was a key of the select it is in.
    bool OnKey(Node* focused, UINT key);
    // A key down while the list is open: true when the list used it.
    bool OnListKey(UINT key);
    // The option at `index` chosen (by the list or a key): the list closes.
    void Choose(Node* select, int index);
    void Close() { m_list.reset(); }

private:
    void Open(Node* select);

    PageWindow& m_page;
    std::unique_ptr<DropDownList> m_list;
};

}  // namespace win32
}  // namespace html_engine
