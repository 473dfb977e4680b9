/*
 * Carries out the drop-down behaviour of selects. The class owns at most one open list at a time:
 * it opens it, closes it or replaces it with another. Keys pressed on a focused select, or while
 * the list is open, become choices. Choose is the only path from a choice to a value: it destroys
 * the list first, then sets the select's value through the engine's value calls, repaints the
 * select and notifies its handlers.
 */
#include "html_engine/src/win32/dropdown_select.h"

#include "html_engine/engine.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/page_window.h"

#include <algorithm>
#include <optional>

namespace html_engine {
namespace win32 {
namespace {

// The option an arrow key, Home or End moves to from `current` among `count`; none for any other key.
std::optional<int> IndexAfterKey(UINT key, int current, int count)
{
    // Clamps at both ends: Up at 0 stays at 0, and Down at the last option stays there.
    switch (key)
    {
    case VK_UP:
    case VK_LEFT:
        return std::max(0, current - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return std::min(count - 1, current + 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return count - 1;
    default:
        return std::nullopt;
    }
}

// Sets the select's value through the engine's interface, as a host would.
void SetSelectValue(Node* select, int value)
{
    EngineValue chosen{};
    EngineValueInit(&chosen);
    EngineValueIntDataSet(&chosen, value, ENGINE_VALUE_INT, 0);
    EngineSetValue(reinterpret_cast<HELEMENT>(select), &chosen);
    EngineValueClear(&chosen);
}

}  // namespace

HWND DropDownSelect::Hwnd() const
{
    return m_page.Hwnd();
}

void DropDownSelect::Toggle(Node* select)
{
    if (m_list && m_list->Select() == select)
        Close();
    else
        Open(select);
}

void DropDownSelect::Open(Node* select)
{
    // The old list is destroyed and releases its capture before the new one takes it.
    m_list.reset();
    m_list = std::make_unique<DropDownList>(*this, select);
    if (!m_list->IsOpen())
        m_list.reset();
}

bool DropDownSelect::OnKey(Node* focused, UINT key)
{
    Node* select = DropDownOf(focused);
    if (!select || IsDisabled(select))
        return false;
    const int count = int(Options(select).size());
    if (count == 0)
        return false;
    if (key == VK_F4 || key == VK_SPACE)
    {
        Open(select);
        return true;
    }
    const int current = SelectedIndex(select);
    const std::optional<int> next = IndexAfterKey(key, current, count);
    if (!next)
        return false;
    // A key that lands on the current option is still consumed, but sends no notification.
    if (*next != current)
        Choose(select, *next);
    return true;
}

bool DropDownSelect::OnListKey(UINT key)
{
    return m_list && m_list->OnKey(key);
}

void DropDownSelect::Choose(Node* select, int index)
{
    // Keeps the select alive while the list, which also references it, is destroyed.
    NodeRef hold(select);
    m_list.reset();
    if (m_page.Destroyed() || !select)
        return;
    const std::vector<Node*> options = Options(select);
    // The range check also rejects the -1 that a list without a highlight passes.
    if (index < 0 || index >= int(options.size()) || index == SelectedIndex(select))
        return;
    const int value = OptionValue(options[size_t(index)], index);
    SetSelectValue(select, value);
    m_page.InvalidateNode(select);
    m_page.SendBehavior(select, ENGINE_SELECT_SELECTION_CHANGED, value, true);
}

}  // namespace win32
}  // namespace html_engine
