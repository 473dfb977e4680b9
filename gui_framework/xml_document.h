// A small read-only XML tree for the localization files, read with the Windows XML reader (XmlLite).
// What the tree keeps: elements with their attributes, text (entities decoded, adjacent runs joined) and
// CDATA sections. Whitespace-only text, the declaration, comments, processing instructions and the
// document type are dropped. A document that is not well-formed keeps what was read before the fault.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace GuiFramework {

struct XmlNode
{
    enum class Kind
    {
        Element,
        Text,
        CData,
    };

    Kind kind = Kind::Element;
    std::wstring name;   // elements only, with its prefix ("a:b")
    std::wstring value;  // text and CDATA only
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::vector<XmlNode> children;

    // The first child element of that name, or null.
    const XmlNode* FindChild(const std::wstring& childName) const;
    // The value of the attribute of that name, or null when the element has none.
    const std::wstring* FindAttribute(const std::wstring& attributeName) const;
    // The value of the first text or CDATA child, unchanged; empty when there is none.
    std::wstring ChildValue() const;
};

class XmlDocument
{
public:
    // Parses UTF-16 little-endian bytes (a byte-order mark is allowed). An odd last byte is ignored.
    // Null data or size 0 give an empty document.
    void ParseUtf16(const void* data, size_t size);

    // The document's first element, or null for an empty document.
    const XmlNode* Root() const;

    // False when the reader stopped at a fault (the tree then holds what was read before it).
    bool Complete() const { return m_complete; }

private:
    XmlNode m_document;
    bool m_complete = true;
};

// An attribute value read as a decimal integer: leading white space, an optional sign, then the leading
// digits; no digits give 0, values out of range stop at the nearest limit.
int ParseLeadingInt(const std::wstring& text);

}  // namespace GuiFramework
