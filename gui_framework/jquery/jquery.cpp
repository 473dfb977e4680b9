/*
 * Implements selection and the list operations on top of the single-element calls. host::select
 * enumerates matches through VisitSelected into a find_all_callback. Each jquery function loops
 * over its list and returns that same list, so calls chain. Only text and GetFirstControlInteger
 * read from the page, and both use the first element.
 */
#include "gui_framework/jquery/jquery.h"

#include "gui_framework/jquery/byte_buffer.h"

#include <cstring>
#include <stdexcept>

using htmlayout::dom::element;

namespace {

const htmlayout::dom::element& First(const ElementList& list)
{
    // The message matches the standard library's vector subscript failure, and the exception type
    // is the std::out_of_range the header promises for an empty list.
    if (list.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    return list[0];
}

BOOL CALLBACK VisitSelected(HELEMENT handle, LPVOID tag)
{
    // The tag must be the callback base pointer, which select passes by an explicit cast, so this
    // cast recovers the exact object.
    return static_cast<htmlayout::dom::callback*>(tag)->VisitElement(handle) ? TRUE : FALSE;
}

// Converts the fragment once, then hands it to every element at the position.
ElementList& SetHtml(const std::wstring& fragment, ElementList& list, unsigned position)
{
    ByteBuffer buffer;
    AppendUtf8(fragment.data(), fragment.size(), buffer);
    for (const element& item : list)
    {
        // Terminate returns the same data after the first pass. Length excludes the zero byte, so
        // an empty fragment passes count 0 and clears each element.
        const unsigned char* data = buffer.Terminate();
        SetElementHtml(item, data, static_cast<unsigned>(buffer.Length()), position);
    }
    return list;
}

}  // namespace

namespace jquery {

ElementList host::select(const std::string& selector) const
{
    HELEMENT rootHandle = nullptr;
    EngineRootElement(m_window, &rootHandle);
    // take adopts the reference the out handle carries; the root is released when select returns.
    element root = element::take(rootHandle);

    char copy[4096] = {};
    // Truncated to 4095 characters in a zero-filled buffer, so it is always terminated.
    std::strncpy(copy, selector.c_str(), sizeof(copy) - 1);

    ElementList found;
    element::find_all_callback collector(&found);
    if (root.is_valid())
        EngineSelectElements(root.handle(), copy, VisitSelected, static_cast<htmlayout::dom::callback*>(&collector));
    // The copy adds a reference per element, and ReleaseElements drops the ones the collector
    // took, leaving the result with one each.
    ElementList result(found);
    ReleaseElements(found);
    return result;
}

ElementList& append_to(ElementList& list, const ElementList& target)
{
    // Targets form the outer loop: every element of the list goes into the first target, then into
    // the next.
    for (const element& parent : target)
        for (const element& item : list)
            EngineInsertElement(item.handle(), parent.handle(), 0x7FFFFFFF);
    return list;
}

ElementList& remove(ElementList& list)
{
    for (const element& item : list)
        DetachElement(item);
    return list;
}

ElementList& empty(ElementList& list)
{
    for (const element& item : list)
        ClearElementText(item);
    return list;
}

ElementList& attr(ElementList& list, const char* name, const std::wstring& value)
{
    for (const element& item : list)
        SetElementAttribute(item, name, value.c_str());
    return list;
}

ElementList& enable(ElementList& list, unsigned bitsToClear)
{
    for (const element& item : list)
        SetElementState(item, ENGINE_STATE_DISABLED, bitsToClear, true);
    return list;
}

ElementList& show(ElementList& list)
{
    for (const element& item : list)
        SetElementStyle(item, "visibility", L"visible");
    return list;
}

ElementList& hide(ElementList& list)
{
    for (const element& item : list)
        SetElementStyle(item, "visibility", L"collapse");
    return list;
}

ElementList& append(const std::wstring& fragment, ElementList& list)
{
    return SetHtml(fragment, list, ENGINE_SIH_APPEND_AFTER_LAST);
}

ElementList& html(const std::wstring& fragment, ElementList& list)
{
    return SetHtml(fragment, list, ENGINE_SIH_REPLACE_CONTENT);
}

std::wstring text(const ElementList& list)
{
    boost::shared_ptr<std::wstring> received = GetElementText(First(list));
    // Copying through c_str stops at the first zero unit; no text gives an empty string.
    return received ? std::wstring(received->c_str()) : std::wstring();
}

ElementList create(const char* tag, const std::wstring& text)
{
    ElementList list;
    // The element is pushed even when creation failed, so the list then holds one empty element.
    list.push_back(CreateElement(tag, text.c_str()));
    return list;
}

}  // namespace jquery

int32_t GetFirstControlInteger(const ElementList& list)
{
    EngineValue value = GetControlValue(First(list));
    // Keeps the low 32 bits: a data of 0x1FFFFFFFF gives 0xFFFFFFFF, which reads as -1.
    const int32_t result = static_cast<int32_t>(static_cast<uint32_t>(value.data & 0xFFFFFFFFu));
    // Cleared only after the integer is copied out, as GetControlValue requires of its caller.
    EngineValueClear(&value);
    return result;
}
