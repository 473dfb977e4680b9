// Counted references to page elements of the engine, element lists, and the single-element operations
// (one engine call each).
#pragma once

#include "html_engine/engine.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace htmlayout {
namespace dom {

// Holds exactly one engine reference to an element, or none.
class element
{
public:
    element() = default;
    // Takes a reference of its own; stays empty when the engine refuses it.
    explicit element(HELEMENT handle);
    element(const element& other);
    element(element&& other) noexcept;
    element& operator=(element other) noexcept;
    ~element();

    // Takes over a handle that already carries one reference for the caller (the engine's out handles).
    static element take(HELEMENT handle);

    // Gives the reference back; the element is empty afterwards.
    void clear();

    HELEMENT handle() const { return m_handle; }
    bool is_valid() const { return m_handle != nullptr; }

    class find_all_callback;

private:
    HELEMENT m_handle = nullptr;
};

// Base of selection callbacks: VisitElement answers true to stop the enumeration.
class callback
{
public:
    virtual bool VisitElement(HELEMENT handle) = 0;
    virtual ~callback() = default;
};

// Collects every element it visits into a list (each with its own reference).
class element::find_all_callback : public callback
{
public:
    explicit find_all_callback(std::vector<element>* list) : m_list(list) {}
    bool VisitElement(HELEMENT handle) override;

private:
    std::vector<element>* m_list;
};

}  // namespace dom
}  // namespace htmlayout

// Elements in the order the engine reported them; copying a list adds one reference per element.
typedef std::vector<htmlayout::dom::element> ElementList;

// Releases every element in order and leaves the list empty, its storage freed.
void ReleaseElements(ElementList& list);

void DetachElement(const htmlayout::dom::element& element);
void ClearElementText(const htmlayout::dom::element& element);
// Parses the UTF-8 bytes as HTML at the position; null bytes or count 0 clear the content instead.
void SetElementHtml(const htmlayout::dom::element& element, const unsigned char* utf8, unsigned count,
                    unsigned position);
void SetElementAttribute(const htmlayout::dom::element& element, const char* name, const wchar_t* value);
// The engine applies the bits to set first, then the bits to clear; 0x80 is the disabled state.
void SetElementState(const htmlayout::dom::element& element, unsigned bitsToSet, unsigned bitsToClear, bool update);
void SetElementStyle(const htmlayout::dom::element& element, const char* name, const wchar_t* value);
// A counted copy of the element's text, or none when it has no text.
boost::shared_ptr<std::wstring> GetElementText(const htmlayout::dom::element& element);
// A new element outside any document.
htmlayout::dom::element CreateElement(const char* tag, const wchar_t* text);
// True when the element itself (not a parent) matches the selector, which is taken literally.
bool MatchesSelector(const htmlayout::dom::element& element, const char* selector);
// The element's control value; the caller clears it (EngineValueClear) when done.
EngineValue GetControlValue(const htmlayout::dom::element& element);
