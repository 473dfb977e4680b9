/*
 * Converts between an element's displayed state and an EngineValue, choosing the rule by tag. A
 * select maps to the value of its current option, and a checkbox or radio input maps to its
 * checked bit as a boolean. Any other input maps to its value attribute, and every other element
 * maps to its inner text. GetControlValue always clears the target first, and SetControlValue uses
 * ValueText to turn any incoming value into the text it compares or stores.
 */
#include "html_engine/src/api/control_value.h"

#include "html_engine/src/api/value_text.h"
#include "html_engine/src/base/text.h"
#include "html_engine/src/dom/controls.h"
#include "html_engine/src/dom/element_state.h"
#include "html_engine/src/dom/node.h"

#include <cwchar>
#include <string>

namespace html_engine {

namespace {

bool ParseInt(const std::wstring& text, int& out)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    long v = std::wcstol(text.c_str(), &end, 10);
    // The whole string must be consumed. For example, "12" parses, but "12 " or "7a" do not and
    // stay strings. wcstol skips leading white space, so " 12" also parses.
    if (!end || *end != 0)
        return false;
    out = static_cast<int>(v);
    return true;
}

std::wstring OptionValue(const Node* option)
{
    const std::wstring* v = option->Attribute("value");
    return v ? *v : InnerText(option);
}

std::wstring InputType(const Node* e)
{
    const std::wstring* t = e->Attribute("type");
    // A missing type counts as "text", and lowercasing lets "CheckBox" match the checkbox branch.
    return AsciiLower(t ? *t : std::wstring(L"text"));
}

}  // namespace

void GetControlValue(const Node* e, EngineValue* value)
{
    EngineValueClear(value);
    if (e->Tag() == "select")
    {
        Node* option = CurrentOption(e);
        // With no current option, the value stays as EngineValueClear left it.
        if (!option)
            return;
        std::wstring text = OptionValue(option);
        int number;
        if (ParseInt(text, number))
            EngineValueIntDataSet(value, number, ENGINE_VALUE_INT, 0);
        else
            EngineValueStringDataSet(value, text.c_str(), static_cast<UINT>(text.size()), 0);
        return;
    }
    if (e->Tag() == "input")
    {
        std::wstring type = InputType(e);
        if (type == L"checkbox" || type == L"radio")
        {
            // A checked box gives a boolean 1 and an unchecked one gives 0.
            EngineValueIntDataSet(value, (e->State() & kStateChecked) ? 1 : 0, ENGINE_VALUE_BOOL, 0);
            return;
        }
        const std::wstring* v = e->Attribute("value");
        std::wstring text = v ? *v : std::wstring();
        EngineValueStringDataSet(value, text.c_str(), static_cast<UINT>(text.size()), 0);
        return;
    }
    std::wstring text = InnerText(e);
    EngineValueStringDataSet(value, text.c_str(), static_cast<UINT>(text.size()), 0);
}

bool SetControlValue(Node* e, const EngineValue* value)
{
    if (e->Tag() == "select")
    {
        std::wstring wanted = ValueText(*value);
        // The first option whose value text equals the wanted text becomes current. If none
        // matches, the selection is left unchanged and false is returned.
        for (Node* o : Options(e))
            if (OptionValue(o) == wanted)
            {
                SetCurrentOption(e, o);
                return true;
            }
        return false;
    }
    if (e->Tag() == "input")
    {
        std::wstring type = InputType(e);
        if (type == L"checkbox" || type == L"radio")
        {
            // Only the low 32 bits hold an integer, so any nonzero integer there checks the box.
            bool on = (value->data & 0xFFFFFFFFu) != 0;
            // Only the checked bit changes, and every other state bit is kept. The style is
            // invalidated so :checked rules are applied again.
            e->SetStateBits(on ? (e->State() | kStateChecked) : (e->State() & ~kStateChecked));
            InvalidateStyle(e);
            return true;
        }
        e->SetAttribute("value", ValueText(*value));
        return true;
    }
    std::wstring text = ValueText(*value);
    // The element's children are replaced by at most one text node. Empty text leaves it with no
    // children.
    e->RemoveAllChildren();
    if (!text.empty())
        e->AppendChild(Node::CreateText(text).Get());
    InvalidateStyle(e);
    return true;
}

}  // namespace html_engine
