/*
 * Implements the engine's C entry points over an in-memory model for the framework's tests. One
 * process-wide State holds a flat list of elements with their tag, text, attributes, styles,
 * parent, document flag and reference count, plus per-window notification and event hooks and the
 * logs and counters tests read. Element handles are the Element pointers themselves; each call
 * that hands one out raises its count, which EngineElementRelease lowers, so OutstandingReferences
 * shows what the framework kept. Tests drive the framework through Notify and FireEvent, which
 * call whatever callbacks it registered for the window.
 */
#include "gui_framework/tests/fake_engine.h"
#include "gui_framework/tests/media_vars.h"

#include <stdexcept>

namespace FakeEngine {

State& Get()
{
    // A function-local static, so every function here and every test share this single instance.
    static State state;
    return state;
}

void Reset()
{
    // Assigning a new State destroys every listed Element, so handles taken earlier dangle after a
    // reset; g_root is not in the list and survives.
    Get() = State();
}

Element* AddElement(const std::string& tag, const std::wstring& text, Element* parent)
{
    // The list owns each element through a unique_ptr, so the returned pointer stays valid as the
    // list grows, until Reset.
    Get().elements.push_back(std::unique_ptr<Element>(new Element));
    Element* element = Get().elements.back().get();
    element->tag = tag;
    element->text = text;
    element->parent = parent;
    return element;
}

HELEMENT Handle(Element* element)
{
    // Unlike HandOut this counts no reference; it is for handles the test side passes in.
    return reinterpret_cast<HELEMENT>(element);
}

int OutstandingReferences()
{
    int total = 0;
    for (auto& element : Get().elements)
        total += element->references;
    return total;
}

BOOL FireEvent(HWND window, Element* element, UINT group, LPVOID parameters)
{
    // operator[] makes an empty entry for an unknown window, so firing at a window without a
    // handler returns FALSE.
    WindowHooks& hooks = Get().hooks[window];
    if (!hooks.events)
        return FALSE;
    return hooks.events(hooks.eventsTag, Handle(element), group, parameters);
}

LRESULT Notify(HWND window, NMHDR* record)
{
    WindowHooks& hooks = Get().hooks[window];
    if (!hooks.notify)
        return 0;
    // hwndFrom is set as a real notification would set it; with no callback the call returns 0.
    record->hwndFrom = window;
    return hooks.notify(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(record), hooks.notifyTag);
}

namespace {

Element* FromHandle(HELEMENT handle)
{
    return reinterpret_cast<Element*>(handle);
}

HELEMENT HandOut(Element* element)
{
    // Null stays null without counting; any other element gains one reference the framework must
    // give back.
    if (!element)
        return nullptr;
    ++element->references;
    return Handle(element);
}

// Selectors the framework's tests use: "tag", "#id", "[attribute]", "tag[attribute='value']".
bool Matches(Element* element, const std::string& selector)
{
    // Detached or never-inserted elements never match, so removed widgets and absent placeholders
    // drop out of selection.
    if (!element->inDocument)
        return false;
    if (!selector.empty() && selector[0] == '#')
    {
        auto id = element->attributes.find("id");
        return id != element->attributes.end() &&
               std::string(id->second.begin(), id->second.end()) == selector.substr(1);
    }
    // For "widget[guid='uuid-abc']" the tag is "widget", inside is "guid='uuid-abc'", name "guid"
    // and value "'uuid-abc'", stripped below to uuid-abc; without a bracket the whole selector is
    // the tag, and an empty tag matches any element.
    std::string::size_type bracket = selector.find('[');
    std::string tag = selector.substr(0, bracket);
    if (!tag.empty() && tag != element->tag)
        return false;
    if (bracket == std::string::npos)
        return true;
    std::string inside = selector.substr(bracket + 1, selector.find(']') - bracket - 1);
    std::string::size_type equals = inside.find('=');
    std::string name = inside.substr(0, equals);
    auto attribute = element->attributes.find(name);
    if (attribute == element->attributes.end())
        return false;
    if (equals == std::string::npos)
        return true;
    std::string value = inside.substr(equals + 1);
    if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"'))
        value = value.substr(1, value.size() - 2);
    return std::string(attribute->second.begin(), attribute->second.end()) == value;
}

// Root handed out by EngineRootElement; selection does not start from it, so it only has to be
// non-null.
Element g_root;

}  // namespace
}  // namespace FakeEngine

using namespace FakeEngine;

BOOL EngineStart(HINSTANCE, BOOL)
{
    return TRUE;
}

// Logs each message twice, keeps WM_CREATE's wParam, throws for messages in throwingMessages, and
// reports handledResult for handledMessages; otherwise *handled is left untouched.
LRESULT EngineWindowProc(HWND, UINT message, WPARAM wParam, LPARAM, BOOL* handled)
{
    Get().windowProcMessages.push_back(message);
    if (message == WM_CREATE)
        Get().createWParam = wParam;
    Get().trace.push_back(std::make_pair(std::string("engine"), message));
    if (Get().throwingMessages.count(message))
        throw std::runtime_error("engine failure");
    if (Get().handledMessages.count(message))
    {
        *handled = TRUE;
        return Get().handledResult;
    }
    return 0;
}

void EngineSetNotificationCallback(HWND window, EngineNotificationProc callback, LPVOID tag)
{
    Get().hooks[window].notify = callback;
    Get().hooks[window].notifyTag = tag;
}

BOOL EngineAttachEventHandler(HWND window, EngineElementEventProc procedure, LPVOID tag, UINT groups)
{
    WindowHooks& hooks = Get().hooks[window];
    hooks.events = procedure;
    hooks.eventsTag = tag;
    hooks.eventGroups = groups;
    return TRUE;
}

BOOL EngineLoadHtml(HWND window, const BYTE*, UINT, const wchar_t*)
{
    ++Get().loadHtmlCalls;
    // The resource list is copied so a load-data callback that changes linkedResources cannot
    // disturb the loop; each callback's answer is logged before the completion notice goes out.
    std::vector<std::wstring> resources = Get().linkedResources;
    for (const std::wstring& uri : resources)
    {
        EngineLoadDataRecord record = {};
        record.header.code = ENGINE_LOAD_DATA;
        record.uri = uri.c_str();
        Get().loadAnswers.push_back(Notify(window, &record.header));
    }
    NMHDR complete = {};
    complete.code = ENGINE_DOCUMENT_COMPLETE;
    Notify(window, &complete);
    return TRUE;
}

BOOL EngineDataReady(HWND, const wchar_t* uri, const BYTE*, UINT size)
{
    // A null uri is logged as an empty string.
    Get().dataReady.push_back(std::make_pair(std::wstring(uri ? uri : L""), size));
    return TRUE;
}

INT EngineMinContentWidth(HWND)
{
    return Get().minWidth;
}

INT EngineMinContentHeight(HWND, UINT)
{
    return Get().minHeight;
}

BOOL EngineUpdateWindow(HWND)
{
    ++Get().updateWindowCalls;
    return TRUE;
}

BOOL EngineSetMediaVars(HWND, const EngineValue* map)
{
    // Merges into mediaVars: keys absent from this map keep their earlier values.
    for (const auto& entry : MediaVarsOf(map))
        Get().mediaVars[entry.first] = entry.second;
    return TRUE;
}

INT EngineElementAddRef(HELEMENT element)
{
    if (!element)
        return ENGINE_INVALID_HANDLE;
    ++FromHandle(element)->references;
    return ENGINE_OK;
}

INT EngineElementRelease(HELEMENT element)
{
    if (!element)
        return ENGINE_INVALID_HANDLE;
    // Unmatched releases push the count below zero, which makes OutstandingReferences negative
    // rather than zero.
    --FromHandle(element)->references;
    return ENGINE_OK;
}

INT EngineRootElement(HWND, HELEMENT* root)
{
    *root = Get().loadHtmlCalls ? HandOut(&g_root) : nullptr;
    return ENGINE_OK;
}

INT EngineElementAtPoint(HWND, INT clientX, INT clientY, HELEMENT* element)
{
    Get().pointsAsked.push_back(POINT{clientX, clientY});
    *element = HandOut(Get().elementAtPoint);
    return ENGINE_OK;
}

INT EngineSelectElements(HELEMENT root, const char* selector, EngineSelectCallback callback, LPVOID tag)
{
    if (!root)
        return ENGINE_INVALID_HANDLE;
    // Every listed element is searched, not only the root's descendants; matches are gathered
    // first, then called back in list order until a callback returns true.
    std::vector<Element*> matches;
    for (auto& element : Get().elements)
    {
        if (Matches(element.get(), selector))
            matches.push_back(element.get());
    }
    for (Element* element : matches)
    {
        if (callback(Handle(element), tag))
            break;
    }
    return ENGINE_OK;
}

INT EngineMatchSelector(HELEMENT element, const char* selector, UINT depth, HELEMENT* found)
{
    *found = nullptr;
    Element* current = FromHandle(element);
    // Level 0 is the element itself, so depth 2 checks it and its parent, and depth 0 finds
    // nothing.
    for (UINT level = 0; current && level < depth; ++level, current = current->parent)
    {
        if (Matches(current, selector))
        {
            *found = HandOut(current);
            return ENGINE_OK;
        }
    }
    return ENGINE_OK;
}

INT EngineCreateElement(const char* tag, const wchar_t* text, HELEMENT* element)
{
    Element* created = AddElement(tag, text ? text : L"");
    // Created elements start detached; only EngineInsertElement puts them in the document.
    created->inDocument = false;
    *element = HandOut(created);
    return ENGINE_OK;
}

INT EngineInsertElement(HELEMENT element, HELEMENT parent, UINT)
{
    // The position argument is ignored, so children stay in creation order.
    FromHandle(element)->parent = FromHandle(parent);
    FromHandle(element)->inDocument = true;
    return ENGINE_OK;
}

INT EngineDetachElement(HELEMENT element)
{
    // The parent link is kept, so a detached element still counts among its parent's children.
    FromHandle(element)->inDocument = false;
    return ENGINE_OK;
}

INT EngineGetParentElement(HELEMENT element, HELEMENT* parent)
{
    *parent = HandOut(FromHandle(element)->parent);
    return ENGINE_OK;
}

INT EngineGetChildrenCount(HELEMENT element, UINT* count)
{
    *count = 0;
    for (auto& candidate : Get().elements)
    {
        if (candidate->parent == FromHandle(element))
            ++*count;
    }
    return ENGINE_OK;
}

INT EngineGetNthChild(HELEMENT element, UINT n, HELEMENT* child)
{
    *child = nullptr;
    for (auto& candidate : Get().elements)
    {
        // Counts n down over the parent's children in list order; an n past the last child leaves
        // null.
        if (candidate->parent == FromHandle(element) && n-- == 0)
        {
            *child = HandOut(candidate.get());
            break;
        }
    }
    return ENGINE_OK;
}

INT EngineGetElementTag(HELEMENT element, const char** tag)
{
    *tag = FromHandle(element)->tag.c_str();
    return ENGINE_OK;
}

INT EngineSetElementText(HELEMENT element, const wchar_t* text, UINT length)
{
    FromHandle(element)->text.assign(text ? text : L"", text ? length : 0);
    return ENGINE_OK;
}

INT EngineSetElementHtml(HELEMENT element, const BYTE* utf8, UINT size, UINT)
{
    std::string bytes(reinterpret_cast<const char*>(utf8), size);
    // Bytes are widened one by one, so only ASCII survives; the text is also what
    // EngineGetElementHtml returns.
    FromHandle(element)->text = std::wstring(bytes.begin(), bytes.end());
    return ENGINE_OK;
}

INT EngineGetElementText(HELEMENT element, EngineTextReceiver receiver, LPVOID tag)
{
    const std::wstring& text = FromHandle(element)->text;
    receiver(text.c_str(), static_cast<UINT>(text.size()), tag);
    return ENGINE_OK;
}

INT EngineGetElementHtml(HELEMENT element, BOOL, EngineTextReceiver receiver, LPVOID tag)
{
    return EngineGetElementText(element, receiver, tag);
}

INT EngineGetAttribute(HELEMENT element, const char* name, const wchar_t** value)
{
    auto& attributes = FromHandle(element)->attributes;
    auto found = attributes.find(name);
    *value = found == attributes.end() ? nullptr : found->second.c_str();
    return ENGINE_OK;
}

INT EngineSetAttribute(HELEMENT element, const char* name, const wchar_t* value)
{
    if (value)
        FromHandle(element)->attributes[name] = value;
    else
        FromHandle(element)->attributes.erase(name);
    return ENGINE_OK;
}

INT EngineGetStyle(HELEMENT element, const char* name, EngineTextReceiver receiver, LPVOID tag)
{
    // operator[] inserts an empty value, so an unset style reads as an empty string.
    const std::wstring& value = FromHandle(element)->styles[name];
    receiver(value.c_str(), static_cast<UINT>(value.size()), tag);
    return ENGINE_OK;
}

INT EngineSetStyle(HELEMENT element, const char* name, const wchar_t* value)
{
    if (value)
        FromHandle(element)->styles[name] = value;
    else
        FromHandle(element)->styles.erase(name);
    return ENGINE_OK;
}

INT EngineGetElementState(HELEMENT element, UINT* bits)
{
    *bits = FromHandle(element)->state;
    return ENGINE_OK;
}

INT EngineSetElementState(HELEMENT element, UINT bitsToSet, UINT bitsToClear, BOOL)
{
    // Set before clear, so a bit in both masks ends cleared: state 0101 with set 0010 and clear
    // 0100 gives 0011.
    FromHandle(element)->state = (FromHandle(element)->state | bitsToSet) & ~bitsToClear;
    return ENGINE_OK;
}

INT EngineUpdateElement(HELEMENT, BOOL)
{
    return ENGINE_OK;
}

INT EngineGetElementLocation(HELEMENT, RECT* border)
{
    // Every element reports an empty rectangle.
    SetRectEmpty(border);
    return ENGINE_OK;
}

INT EngineGetValue(HELEMENT element, EngineValue* value)
{
    return EngineValueStringDataSet(value, FromHandle(element)->text.c_str(),
                                    static_cast<UINT>(FromHandle(element)->text.size()), 0);
}

INT EngineSetValue(HELEMENT element, const EngineValue* value)
{
    const wchar_t* text = L"";
    UINT length = 0;
    // The text changes only when the value yields string data, that is when the call returns 0.
    if (EngineValueStringData(value, &text, &length) == 0)
        FromHandle(element)->text.assign(text, length);
    return ENGINE_OK;
}
