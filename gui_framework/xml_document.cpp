/*
 * Builds a read-only node tree from UTF-16 XML bytes using the system XmlLite reader, with
 * XmlLite's functions looked up at run time. ParseUtf16 resets the document, sets up a memory
 * stream, an input with a fixed encoding and a reader, then hands the reader to ReadAll. ReadAll
 * walks the reader's node stream, keeping a stack of open elements and a TextRun that joins text
 * pieces until some other node ends them. XmlNode's lookups search only an element's direct
 * children or its own attributes. ParseLeadingInt is a separate helper for reading integer
 * attribute values.
 */
#include "gui_framework/xml_document.h"

#include <objidl.h>
#include <shlwapi.h>
#include <windows.h>
#include <xmllite.h>

#include <climits>
#include <cwctype>

#include "common/system_directory.h"
#include "common/win_handles.h"

namespace GuiFramework {
namespace {

// The system's xmllite.dll, loaded by its full path for one parse (there is no import library for it in
// the cross toolchain). The full path keeps a planted copy beside the program from being loaded.
class XmlLiteModule
{
public:
    typedef HRESULT(WINAPI* CreateReaderFn)(REFIID, void**, IMalloc*);
    typedef HRESULT(WINAPI* CreateInputFn)(IUnknown*, IMalloc*, LPCWSTR, BOOL, LPCWSTR, IXmlReaderInput**);

    XmlLiteModule() : m_module(Common::LoadSystemLibrary(L"xmllite.dll"))
    {
        if (!m_module)
            return;
        m_createReader = reinterpret_cast<CreateReaderFn>(GetProcAddress(m_module.Get(), "CreateXmlReader"));
        m_createInput =
            reinterpret_cast<CreateInputFn>(GetProcAddress(m_module.Get(), "CreateXmlReaderInputWithEncodingName"));
    }

    // Both exports must be found. A module that loads but lacks either one is treated like a
    // missing module.
    bool Usable() const { return m_createReader && m_createInput; }
    CreateReaderFn CreateReader() const { return m_createReader; }
    CreateInputFn CreateInput() const { return m_createInput; }

private:
    Common::LoadedLibrary m_module;
    CreateReaderFn m_createReader = nullptr;
    CreateInputFn m_createInput = nullptr;
};

// XmlLite may return a null pointer with length 0. This turns that case into an empty string.
std::wstring Copy(const wchar_t* text, UINT length)
{
    return text ? std::wstring(text, length) : std::wstring();
}

// Reads the current element's name and attributes; leaves the reader on the element.
bool ReadElement(IXmlReader* reader, XmlNode& element)
{
    const wchar_t* text = nullptr;
    UINT length = 0;
    if (FAILED(reader->GetQualifiedName(&text, &length)))
        return false;
    element.kind = XmlNode::Kind::Element;
    element.name = Copy(text, length);
    // MoveToFirstAttribute returns S_FALSE when the element has no attributes, so the loop body is
    // skipped and hr is not a failure.
    HRESULT hr = reader->MoveToFirstAttribute();
    while (hr == S_OK)
    {
        std::pair<std::wstring, std::wstring> attribute;
        if (FAILED(reader->GetQualifiedName(&text, &length)))
            return false;
        attribute.first = Copy(text, length);
        if (FAILED(reader->GetValue(&text, &length)))
            return false;
        attribute.second = Copy(text, length);
        element.attributes.push_back(std::move(attribute));
        hr = reader->MoveToNextAttribute();
    }
    if (FAILED(hr))
        return false;
    // Moving back onto the element puts the reader where the next Read expects it after attribute
    // navigation.
    return SUCCEEDED(reader->MoveToElement());
}

bool IsWhitespaceOnly(const std::wstring& text)
{
    for (wchar_t c : text)
    {
        // Only these four ASCII characters count as white space, matching XML's definition. A run
        // holding any other character, such as a no-break space, is kept.
        if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n')
            return false;
    }
    return true;
}

// One run of character data, which the reader may hand out in pieces: kept when it is more than white
// space.
class TextRun
{
public:
    void Add(const wchar_t* text, UINT length)
    {
        if (text)
            m_text.append(text, length);
    }

    void FlushInto(XmlNode& parent)
    {
        if (!m_text.empty() && !IsWhitespaceOnly(m_text))
        {
            XmlNode node;
            node.kind = XmlNode::Kind::Text;
            node.value = std::move(m_text);
            parent.children.push_back(std::move(node));
        }
        // The moved-from string has no guaranteed contents, so it is cleared to start the next run
        // empty.
        m_text.clear();
    }

private:
    std::wstring m_text;
};

bool ReadValue(IXmlReader* reader, const wchar_t** text, UINT* length)
{
    *text = nullptr;
    *length = 0;
    // The outputs are reset first so a failed GetValue never leaves stale pointers for the caller.
    return SUCCEEDED(reader->GetValue(text, length));
}

// Reads every node into the document; false when the reader stopped at a fault.
bool ReadAll(IXmlReader* reader, XmlNode& document)
{
    // The open elements, the document first. Only the innermost one gains children, so the pointers to
    // the outer ones stay valid.
    std::vector<XmlNode*> open(1, &document);
    TextRun run;
    for (;;)
    {
        XmlNodeType type = XmlNodeType_None;
        // Read returns S_FALSE at the end of the input and an error on a fault. Pending text is
        // flushed either way, so a fault still keeps text read before it.
        HRESULT hr = reader->Read(&type);
        if (hr != S_OK)
        {
            run.FlushInto(*open.back());
            return hr == S_FALSE;
        }
        const wchar_t* text = nullptr;
        UINT length = 0;
        if (type == XmlNodeType_Text || type == XmlNodeType_Whitespace)
        {
            if (!ReadValue(reader, &text, &length))
                return false;
            // Text outside every element is dropped (open holds only the document there).
            // Whitespace nodes are joined into the run too, so "a b" split across pieces stays one
            // text node.
            if (open.size() > 1)
                run.Add(text, length);
            continue;
        }
        XmlNode& parent = *open.back();
        // Every non-text node ends the current run, including skipped ones. For example,
        // "a<!--c-->b" gives two text children, "a" and "b".
        run.FlushInto(parent);
        switch (type)
        {
        case XmlNodeType_Element: {
            // IsEmptyElement is read while the reader still sits on the element, before
            // ReadElement walks its attributes.
            bool empty = reader->IsEmptyElement() != FALSE;
            XmlNode element;
            if (!ReadElement(reader, element))
                return false;
            parent.children.push_back(std::move(element));
            // An empty element such as <x/> has no EndElement node, so it is never pushed onto the
            // stack.
            if (!empty)
                open.push_back(&parent.children.back());
            break;
        }
        case XmlNodeType_EndElement:
            // The document entry is never popped, so a surplus end tag cannot empty the stack.
            if (open.size() > 1)
                open.pop_back();
            break;
        case XmlNodeType_CDATA: {
            if (!ReadValue(reader, &text, &length))
                return false;
            if (open.size() > 1)
            {
                XmlNode node;
                node.kind = XmlNode::Kind::CData;
                node.value = Copy(text, length);
                parent.children.push_back(std::move(node));
            }
            break;
        }
        default:
            // Declaration, comments, processing instructions, document type.
            break;
        }
    }
}

}  // namespace

const XmlNode* XmlNode::FindChild(const std::wstring& childName) const
{
    for (const XmlNode& child : children)
    {
        // Only direct children are searched. The match is exact and case-sensitive and includes
        // any prefix, so "b" does not find "a:b".
        if (child.kind == Kind::Element && child.name == childName)
            return &child;
    }
    return nullptr;
}

const std::wstring* XmlNode::FindAttribute(const std::wstring& attributeName) const
{
    for (const auto& attribute : attributes)
    {
        if (attribute.first == attributeName)
            return &attribute.second;
    }
    return nullptr;
}

std::wstring XmlNode::ChildValue() const
{
    // Returns only the first text or CDATA child. Text after a child element, as in "x<b/>y",
    // gives "x".
    for (const XmlNode& child : children)
    {
        if (child.kind != Kind::Element)
            return child.value;
    }
    return std::wstring();
}

void XmlDocument::ParseUtf16(const void* data, size_t size)
{
    m_document = XmlNode();
    m_complete = true;
    // Clearing the low bit rounds an odd size down. For example, a size of 7 bytes is read as 6,
    // dropping the half character.
    size &= ~static_cast<size_t>(1);
    if (!data || size == 0)
        return;
    // SHCreateMemStream takes a UINT size, so larger input is refused and the document stays empty
    // and incomplete.
    if (size > UINT_MAX)
    {
        m_complete = false;
        return;
    }

    // From here, every early return leaves an empty document marked incomplete.
    m_complete = false;
    XmlLiteModule xmlLite;
    if (!xmlLite.Usable())
        return;
    const Common::ComPtr<IStream> stream(SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size)));
    if (!stream)
        return;
    Common::ComPtr<IXmlReaderInput> input;
    // The encoding is given, not guessed: the files are UTF-16 whatever their declaration says.
    if (FAILED(xmlLite.CreateInput()(stream.Get(), nullptr, L"utf-16", FALSE, nullptr, input.Put())))
        return;
    Common::ComPtr<IXmlReader> reader;
    if (FAILED(xmlLite.CreateReader()(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.Put()), nullptr)))
        return;
    // Without this property XmlLite rejects any document type declaration. With it, the
    // declaration is parsed and its entities can be expanded.
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Parse);
    if (FAILED(reader->SetInput(input.Get())))
        return;
    m_complete = ReadAll(reader.Get(), m_document);
}

const XmlNode* XmlDocument::Root() const
{
    // Text and CDATA are never stored at document level, so the first child that is an element is
    // the root.
    for (const XmlNode& child : m_document.children)
    {
        if (child.kind == XmlNode::Kind::Element)
            return &child;
    }
    return nullptr;
}

int ParseLeadingInt(const std::wstring& text)
{
    size_t i = 0;
    // std::iswspace follows the current C locale, so what counts as leading space can change with
    // it.
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
    {
        negative = text[i] == L'-';
        ++i;
    }
    long long value = 0;
    // Only ASCII digits are read, and reading stops at the first other character. For example,
    // "12px" gives 12 and "-" alone gives 0.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    {
        value = value * 10 + (text[i] - L'0');
        // Stopping just past INT_MAX + 1 keeps the long long from overflowing on long digit
        // strings. It also keeps INT_MIN exact: "-2147483648" builds 2147483648, which is not past
        // the bound, and the sign then makes it INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace GuiFramework
