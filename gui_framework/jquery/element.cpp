/*
 * Wraps engine element handles so that each element object owns at most one engine reference. The
 * constructor and copies add one, take adopts one, and clear or the destructor gives it back. The
 * free functions pass an element's handle to a single engine call. ReleaseElements and
 * find_all_callback manage the references that lists hold.
 */
#include "gui_framework/jquery/element.h"

#include <boost/make_shared.hpp>

#include <cstring>
#include <utility>

namespace htmlayout {
namespace dom {

element::element(HELEMENT handle)
{
    // Only a zero result from EngineElementAddRef keeps the handle; a null handle or any other
    // result leaves the element empty.
    if (handle && EngineElementAddRef(handle) == 0)
        m_handle = handle;
}

element::element(const element& other) : element(other.m_handle) {}

// Moving hands the reference over without touching the count; the source ends empty.
element::element(element&& other) noexcept : m_handle(other.m_handle)
{
    other.m_handle = nullptr;
}

element& element::operator=(element other) noexcept
{
    // Copy-and-swap: the parameter already holds its own reference, and the old handle is released
    // when the parameter is destroyed.
    std::swap(m_handle, other.m_handle);
    return *this;
}

element::~element()
{
    clear();
}

element element::take(HELEMENT handle)
{
    element taken;
    // No add-ref here, unlike the constructor; wrapping an out handle with element(handle) would
    // leave one reference that is never released.
    taken.m_handle = handle;
    return taken;
}

void element::clear()
{
    // A second call does nothing, since the handle is nulled after the release.
    if (m_handle)
        EngineElementRelease(m_handle);
    m_handle = nullptr;
}

bool element::find_all_callback::VisitElement(HELEMENT handle)
{
    // The temporary adds a reference and moves it into the list; answering false keeps the
    // enumeration going.
    m_list->push_back(element(handle));
    return false;
}

}  // namespace dom
}  // namespace htmlayout

using htmlayout::dom::element;

void ReleaseElements(ElementList& list)
{
    for (element& item : list)
        item.clear();
    // Swapping with an empty vector frees the storage, which clearing alone would keep.
    ElementList().swap(list);
}

void DetachElement(const element& item)
{
    EngineDetachElement(item.handle());
}

void ClearElementText(const element& item)
{
    EngineSetElementText(item.handle(), L"", 0);
}

void SetElementHtml(const element& item, const unsigned char* utf8, unsigned count, unsigned position)
{
    // Null data or count 0 falls back to clearing the text, so an empty fragment empties the
    // element.
    if (utf8 && count != 0)
        EngineSetElementHtml(item.handle(), utf8, count, position);
    else
        EngineSetElementText(item.handle(), L"", 0);
}

void SetElementAttribute(const element& item, const char* name, const wchar_t* value)
{
    EngineSetAttribute(item.handle(), name, value);
}

void SetElementState(const element& item, unsigned bitsToSet, unsigned bitsToClear, bool update)
{
    EngineSetElementState(item.handle(), bitsToSet, bitsToClear, update ? TRUE : FALSE);
}

void SetElementStyle(const element& item, const char* name, const wchar_t* value)
{
    EngineSetStyle(item.handle(), name, value);
}

namespace {

void CALLBACK ReceiveText(const wchar_t* text, UINT length, LPVOID tag)
{
    // An empty text leaves the pointer empty, so GetElementText answers null rather than an empty
    // string.
    if (text && length != 0)
        *static_cast<boost::shared_ptr<std::wstring>*>(tag) = boost::make_shared<std::wstring>(text, length);
}

}  // namespace

boost::shared_ptr<std::wstring> GetElementText(const element& item)
{
    boost::shared_ptr<std::wstring> text;
    EngineGetElementText(item.handle(), ReceiveText, &text);
    return text;
}

element CreateElement(const char* tag, const wchar_t* text)
{
    HELEMENT created = nullptr;
    EngineCreateElement(tag, text, &created);
    // When creation fails the handle stays null and the result is an empty element.
    return element::take(created);
}

bool MatchesSelector(const element& item, const char* selector)
{
    char copy[2048] = {};
    // The zero-filled copy truncates the selector to 2047 characters and is always terminated.
    std::strncpy(copy, selector, sizeof(copy) - 1);
    HELEMENT found = nullptr;
    EngineMatchSelector(item.handle(), copy, 1, &found);
    // The found element comes with a reference of ours.
    return element::take(found).is_valid();
}

EngineValue GetControlValue(const element& item)
{
    EngineValue value;
    // Initialised before the engine fills it, so the caller's EngineValueClear works on a defined
    // value.
    EngineValueInit(&value);
    EngineGetValue(item.handle(), &value);
    return value;
}
