// Element operations: references, tree navigation and changes, text and HTML, attributes, styles, state
// bits, location and control values. An HELEMENT is a Node* of an element; the reference a handle holds
// is handed over from a NodeRef and taken back into one.
#include "html_engine/engine.h"
#include "html_engine/src/api/control_value.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/base/text.h"
#include "html_engine/src/base/utf.h"
#include "html_engine/src/css/selector.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/document/document.h"
#include "html_engine/src/dom/element_state.h"
#include "html_engine/src/dom/node.h"
#include "html_engine/src/html/html_parser.h"

#include <string>
#include <vector>

using namespace html_engine;

// The element states are handed over as they are: the engine's bits are the interface's.
static constexpr bool SameBit(ElementState engine, EngineElementState api)
{
    return static_cast<unsigned>(engine) == static_cast<unsigned>(api);
}
// Checked at compile time, so renumbering either set of bits breaks the build instead of
// mismapping the states that EngineGetElementState and EngineSetElementState pass through
// unchanged.
static_assert(SameBit(kStateLink, ENGINE_STATE_LINK) && SameBit(kStateHover, ENGINE_STATE_HOVER) &&
                  SameBit(kStateActive, ENGINE_STATE_ACTIVE) && SameBit(kStateFocus, ENGINE_STATE_FOCUS) &&
                  SameBit(kStateVisited, ENGINE_STATE_VISITED) && SameBit(kStateCurrent, ENGINE_STATE_CURRENT) &&
                  SameBit(kStateChecked, ENGINE_STATE_CHECKED) && SameBit(kStateDisabled, ENGINE_STATE_DISABLED) &&
                  SameBit(kStateReadOnly, ENGINE_STATE_READONLY) && SameBit(kStateExpanded, ENGINE_STATE_EXPANDED) &&
                  SameBit(kStateCollapsed, ENGINE_STATE_COLLAPSED),
              "element state bits");

namespace {

// Turns a handle back into a node. It answers null both for a null handle and for a node that is
// not an element, such as a text node, and the callers report that as ENGINE_INVALID_HANDLE.
Node* AsNode(HELEMENT h)
{
    Node* n = reinterpret_cast<Node*>(h);
    return n && n->IsElement() ? n : nullptr;
}

// A new reference to the node, for the caller.
HELEMENT Handed(Node* n)
{
    // The temporary NodeRef takes a reference, and HandOver keeps that reference from being
    // dropped at the end of the statement. The caller balances it with EngineElementRelease.
    return reinterpret_cast<HELEMENT>(NodeRef(n).HandOver());
}

// Attribute and style names are looked up in lower case, so "SRC" and "src" reach the same entry.
// A null name becomes the empty string.
std::string LowerName(const char* name)
{
    return AsciiLower(std::string(name ? name : ""));
}

// Position in the children vector of the n-th element child (the end when there is none).
size_t ChildSlot(const Node* parent, size_t n)
{
    const auto& children = parent->Children();
    // Example: for children text, div, text, span with n = 1, the div counts as element 0 and the
    // span at vector index 3 as element 1, so 3 is returned. With n = 5 the answer is 4, the end,
    // so an index past the last element appends. n is counted down only on element children,
    // because && skips the decrement for text nodes.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->IsElement() && n-- == 0)
            return i;
    return children.size();
}

// Runs the owning document's insertion hook on the newly placed subtree, which can issue resource
// requests that reach host code. A node outside any document is left alone.
void NotifyInserted(Node* n)
{
    if (Document* d = OwnerDocument(n))
        d->OnNodesInserted(n);
}

void Repaint(Node* n)
{
    if (Document* d = OwnerDocument(n))
        d->RequestRepaint();
}

}  // namespace

// The NodeRef constructor adds a reference and HandOver keeps it, so the count rises by one for
// the caller.
INT EngineElementAddRef(HELEMENT element)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    NodeRef(n).HandOver();  // a new reference, the caller's
    return ENGINE_OK;
}

INT EngineElementRelease(HELEMENT element)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    // Adopt wraps the caller's existing reference without adding one, and Reset drops it.
    NodeRef::Adopt(n).Reset();  // the caller's reference, let go of
    return ENGINE_OK;
}

// A window with no state or no loaded document is not an error: the call succeeds and *root stays
// null.
INT EngineRootElement(HWND window, HELEMENT* root)
{
    if (!root)
        return ENGINE_INVALID_PARAMETER;
    *root = nullptr;
    auto state = FindWindowState(window);
    if (!state || !state->document)
        return ENGINE_OK;
    *root = Handed(state->document->Root());
    return ENGINE_OK;
}

// The client coordinates go to the document's hit test as they are, and a window without a
// document answers a null element with ENGINE_OK.
INT EngineElementAtPoint(HWND window, INT clientX, INT clientY, HELEMENT* element)
{
    if (!element)
        return ENGINE_INVALID_PARAMETER;
    *element = nullptr;
    auto state = FindWindowState(window);
    if (!state || !state->document)
        return ENGINE_OK;
    *element = Handed(state->document->HitTest(clientX, clientY));
    return ENGINE_OK;
}

// Depth-first, pre-order walk over element descendants only, so results come in document order and
// the starting element itself is never tested.
static void CollectMatches(Node* node, const std::vector<ComplexSelector>& selectors, std::vector<NodeRef>& out)
{
    for (Node* c : node->Children())
    {
        if (!c->IsElement())
            continue;
        if (MatchesAny(selectors, c))
            out.emplace_back(c);
        CollectMatches(c, selectors, out);
    }
}

// All matches are gathered before the first callback, and a callback that returns true stops the
// loop early. The handles passed to it are borrowed, not handed over, so a callback that wants to
// keep one must call EngineElementAddRef.
INT EngineSelectElements(HELEMENT root, const char* selector, EngineSelectCallback callback, LPVOID tag)
{
    Node* n = AsNode(root);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!selector || !callback)
        return ENGINE_INVALID_PARAMETER;
    std::vector<ComplexSelector> selectors;
    // A selector that fails to parse is reported as ENGINE_INVALID_PARAMETER, not as an empty
    // result.
    if (!ParseSelectorList(selector, selectors))
        return ENGINE_INVALID_PARAMETER;
    std::vector<NodeRef> found;  // held: the callback may take elements out of the tree
    CollectMatches(n, selectors, found);
    for (const NodeRef& f : found)
        if (callback(reinterpret_cast<HELEMENT>(f.Get()), tag))
            break;
    return ENGINE_OK;
}

INT EngineMatchSelector(HELEMENT element, const char* selector, UINT depth, HELEMENT* found)
{
    if (found)
        *found = nullptr;
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!selector || !found)
        return ENGINE_INVALID_PARAMETER;
    std::vector<ComplexSelector> selectors;
    if (!ParseSelectorList(selector, selectors))
        return ENGINE_INVALID_PARAMETER;
    UINT level = 0;
    // Tests the element itself first, then each ancestor in turn. depth limits how many nodes are
    // tested, and 0 means no limit: with depth 2, the element (level 0) and its parent (level 1)
    // are tested. When nothing matches, the call still answers ENGINE_OK with *found null.
    for (Node* p = n; p && (depth == 0 || level < depth); p = p->Parent(), ++level)
        if (MatchesAny(selectors, p))
        {
            *found = Handed(p);
            return ENGINE_OK;
        }
    return ENGINE_OK;
}

INT EngineCreateElement(const char* tag, const wchar_t* text, HELEMENT* element)
{
    if (!element)
        return ENGINE_INVALID_PARAMETER;
    *element = nullptr;
    if (!tag || !*tag)
        return ENGINE_INVALID_PARAMETER;
    // The new element belongs to no document until it is inserted. A null or empty text adds no
    // text child.
    NodeRef made = Node::CreateElement(tag);
    if (text && *text)
        made->AppendChild(Node::CreateText(text).Get());
    *element = reinterpret_cast<HELEMENT>(made.HandOver());
    return ENGINE_OK;
}

INT EngineInsertElement(HELEMENT element, HELEMENT parent, UINT index)
{
    Node* n = AsNode(element);
    Node* p = AsNode(parent);
    if (!n || !p)
        return ENGINE_INVALID_HANDLE;
    // Refused when the element is the parent or one of its ancestors, because the insertion would
    // create a cycle in the tree.
    if (n == p || n->IsAncestorOf(p))
        return ENGINE_INVALID_PARAMETER;
    // index counts element children only, through ChildSlot, so text nodes are skipped and an
    // index past the last element appends.
    p->InsertChild(ChildSlot(p, index), n);
    NotifyInserted(n);
    return ENGINE_OK;
}

INT EngineDetachElement(HELEMENT element)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    // Takes the node out of its parent. The handle's reference is left untouched.
    n->Detach();
    return ENGINE_OK;
}

INT EngineGetParentElement(HELEMENT element, HELEMENT* parent)
{
    if (parent)
        *parent = nullptr;
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!parent)
        return ENGINE_INVALID_PARAMETER;
    *parent = Handed(n->Parent());
    return ENGINE_OK;
}

INT EngineGetChildrenCount(HELEMENT element, UINT* count)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!count)
        return ENGINE_INVALID_PARAMETER;
    *count = static_cast<UINT>(n->ElementChildCount());
    return ENGINE_OK;
}

INT EngineGetNthChild(HELEMENT element, UINT index, HELEMENT* child)
{
    if (child)
        *child = nullptr;
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!child)
        return ENGINE_INVALID_PARAMETER;
    // index counts element children only. An index past the end is a parameter error, not a null
    // success.
    Node* c = n->ElementChild(index);
    if (!c)
        return ENGINE_INVALID_PARAMETER;
    *child = Handed(c);
    return ENGINE_OK;
}

INT EngineGetElementTag(HELEMENT element, const char** tag)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!tag)
        return ENGINE_INVALID_PARAMETER;
    *tag = n->Tag().c_str();
    return ENGINE_OK;
}

INT EngineSetElementText(HELEMENT element, const wchar_t* text, UINT length)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    // Every child, elements included, is replaced by at most one text node. length counts wchar_t
    // units, and a length of zero leaves the element empty.
    n->RemoveAllChildren();
    if (text && length)
        n->AppendChild(Node::CreateText(std::wstring(text, length)).Get());
    return ENGINE_OK;
}

INT EngineSetElementHtml(HELEMENT element, const BYTE* utf8, UINT size, UINT position)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    // The positions up to ENGINE_SIH_APPEND_AFTER_LAST work inside the element. The ENGINE_SOH_
    // positions, from REPLACE to INSERT_AFTER, work beside it and so need a parent.
    if (position > ENGINE_SOH_INSERT_AFTER)
        return ENGINE_INVALID_PARAMETER;
    Node* parent = n->Parent();
    if (position >= ENGINE_SOH_REPLACE && !parent)
        return ENGINE_FAILURE;

    // The fragment is parsed into a detached holder div, so it is complete before any of its nodes
    // is placed. TakeChildren empties the holder and answers references to those nodes.
    const NodeRef holder = Node::CreateElement("div");
    // A null utf8 pointer decodes as zero bytes, whatever size says.
    ParseFragment(DecodeUtf8(utf8, utf8 ? size : 0), holder.Get());
    const std::vector<NodeRef> nodes = holder->TakeChildren();

    switch (position)
    {
    case ENGINE_SIH_REPLACE_CONTENT:
        n->RemoveAllChildren();
        n->InsertChildren(0, nodes);
        break;
    case ENGINE_SIH_INSERT_AT_START:
        n->InsertChildren(0, nodes);
        break;
    case ENGINE_SIH_APPEND_AFTER_LAST:
        n->InsertChildren(n->Children().size(), nodes);
        break;
    case ENGINE_SOH_REPLACE: {
        const NodeRef replaced(n);  // lives until the fragment took its place
        // The fragment goes in before n is detached, while IndexInParent still gives n's slot. The
        // fragment nodes take that slot, which pushes n after them, and then n leaves the tree.
        parent->InsertChildren(n->IndexInParent(), nodes);
        n->Detach();
        break;
    }
    case ENGINE_SOH_INSERT_BEFORE:
        parent->InsertChildren(n->IndexInParent(), nodes);
        break;
    case ENGINE_SOH_INSERT_AFTER:
        // The +1 places the fragment right after n.
        parent->InsertChildren(n->IndexInParent() + 1, nodes);
        break;
    }
    for (const NodeRef& node : nodes)  // held: a resource request runs the host's code
        NotifyInserted(node.Get());
    return ENGINE_OK;
}

INT EngineGetElementText(HELEMENT element, EngineTextReceiver receiver, LPVOID tag)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!receiver)
        return ENGINE_INVALID_PARAMETER;
    // The text lives in a local string, so the pointer handed to the receiver is valid only during
    // the callback.
    std::wstring text = InnerText(n);
    receiver(text.c_str(), static_cast<UINT>(text.size()), tag);
    return ENGINE_OK;
}

INT EngineGetElementHtml(HELEMENT element, BOOL outer, EngineTextReceiver receiver, LPVOID tag)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!receiver)
        return ENGINE_INVALID_PARAMETER;
    // Any nonzero outer includes the element's own tags. As with the text, the string is valid
    // only during the callback.
    std::wstring html = SerializeHtml(n, outer != FALSE);
    receiver(html.c_str(), static_cast<UINT>(html.size()), tag);
    return ENGINE_OK;
}

INT EngineGetAttribute(HELEMENT element, const char* name, const wchar_t** value)
{
    if (value)
        *value = nullptr;
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!name || !value)
        return ENGINE_INVALID_PARAMETER;
    // The answer points at the element's stored string, not a copy. A null value with ENGINE_OK
    // means the attribute is absent.
    const std::wstring* v = n->Attribute(LowerName(name));
    *value = v ? v->c_str() : nullptr;
    return ENGINE_OK;
}

INT EngineSetAttribute(HELEMENT element, const char* name, const wchar_t* value)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!name || !*name)
        return ENGINE_INVALID_PARAMETER;
    std::string key = LowerName(name);
    // A null value removes the attribute.
    if (value)
        n->SetAttribute(key, value);
    else
        n->RemoveAttribute(key);
    // Setting src, but not removing it, runs the same document hook as an insertion of the
    // element.
    if (key == "src" && value)
        NotifyInserted(n);
    return ENGINE_OK;
}

// Names for which EngineGetStyle keeps climbing to ancestors when an element's own declarations
// lack the property.
static bool IsInherited(const std::string& name)
{
    static const char* const kInherited[] = {"color",      "font",        "font-family",   "font-size",  "font-weight",
                                             "font-style", "line-height", "text-align",    "visibility", "white-space",
                                             "style-set",  "cursor",      "letter-spacing"};
    for (const char* i : kInherited)
        if (name == i)
            return true;
    return false;
}

INT EngineGetStyle(HELEMENT element, const char* name, EngineTextReceiver receiver, LPVOID tag)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!name || !receiver)
        return ENGINE_INVALID_PARAMETER;
    std::string key = LowerName(name);
    // Styles are brought up to date first, so the computed style read below reflects recent
    // changes.
    if (Document* d = OwnerDocument(n))
        d->UpdateStyles();
    // The computed description wins. Only when it is empty are declared values searched: on the
    // element and, for inherited names, on each ancestor until one declares the name or a node has
    // no style. For color on a span that declares nothing, the parent's declarations are checked
    // next; for margin the loop stops after the span.
    std::string text = n->Style() ? DescribeProperty(*n->Style(), key) : std::string();
    for (const Node* p = n; p && text.empty(); p = IsInherited(key) ? p->Parent() : nullptr)
    {
        const ComputedStyle* s = p->Style();
        if (!s)
            break;
        bool found = false;
        for (const auto& dcl : s->declared)
            if (dcl.first == key)
            {
                text = dcl.second;
                found = true;
                break;
            }
        if (found)
            break;
    }
    // Style text is kept as UTF-8 and is widened for the receiver.
    std::wstring wide = DecodeUtf8(text);
    receiver(wide.c_str(), static_cast<UINT>(wide.size()), tag);
    return ENGINE_OK;
}

INT EngineSetStyle(HELEMENT element, const char* name, const wchar_t* value)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!name || !*name)
        return ENGINE_INVALID_PARAMETER;
    // A null value clears the runtime style for the name. Otherwise the wide text is converted to
    // UTF-8 before it is stored.
    if (value)
    {
        std::string v = EncodeUtf8(value, wcslen(value));
        n->SetRuntimeStyle(LowerName(name), &v);
    }
    else
    {
        n->SetRuntimeStyle(LowerName(name), nullptr);
    }
    return ENGINE_OK;
}

INT EngineGetElementState(HELEMENT element, UINT* bits)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!bits)
        return ENGINE_INVALID_PARAMETER;
    *bits = n->State();
    return ENGINE_OK;
}

INT EngineSetElementState(HELEMENT element, UINT bitsToSet, UINT bitsToClear, BOOL update)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    // The new bits are (old | set) & ~clear, so a bit in both masks ends cleared. Example: old
    // 0x5, set 0x2, clear 0x4 gives 0x3. The restyle happens on every call, and a repaint only
    // when update is nonzero.
    SetStateAndRestyle(n, (n->State() | bitsToSet) & ~bitsToClear);
    if (update)
        Repaint(n);
    return ENGINE_OK;
}

INT EngineUpdateElement(HELEMENT element, BOOL remeasure)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    Repaint(n);
    return ENGINE_OK;
}

INT EngineGetElementLocation(HELEMENT element, RECT* border)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!border)
        return ENGINE_INVALID_PARAMETER;
    *border = RECT{0, 0, 0, 0};
    Document* d = OwnerDocument(n);
    if (!d)
        return ENGINE_OK;
    // The element's client rect comes as x, y, width and height and is converted to left, top,
    // right and bottom. Example: x 10, y 20, w 30, h 5 gives {10, 20, 40, 25}.
    Rect r = d->ClientRect(n);
    *border = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
    return ENGINE_OK;
}

INT EngineGetValue(HELEMENT element, EngineValue* value)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    GetControlValue(n, value);
    return ENGINE_OK;
}

INT EngineSetValue(HELEMENT element, const EngineValue* value)
{
    Node* n = AsNode(element);
    if (!n)
        return ENGINE_INVALID_HANDLE;
    if (!value)
        return ENGINE_INVALID_PARAMETER;
    // A false answer from SetControlValue becomes ENGINE_FAILURE.
    return SetControlValue(n, value) ? ENGINE_OK : ENGINE_FAILURE;
}
