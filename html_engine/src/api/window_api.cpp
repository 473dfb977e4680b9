// Window operations of the document half: loading a page, answering resource requests, minimum content
// size, media variables and the callbacks a window registers.
#include "html_engine/engine.h"
#include "html_engine/src/api/default_platform.h"
#include "html_engine/src/api/value_text.h"
#include "html_engine/src/api/window_state.h"

#include <map>
#include <string>

using namespace html_engine;

// Creates the window's state if needed, so callbacks can be registered before any page is loaded.
// A null callback silences notifications.
void EngineSetNotificationCallback(HWND window, EngineNotificationProc callback, LPVOID tag)
{
    auto state = GetOrCreateWindowState(window);
    state->notify = callback;
    state->notifyTag = tag;
}

// Replaces any earlier handler. groups is the mask that SendEvent checks, and the answer is TRUE
// on every call.
BOOL EngineAttachEventHandler(HWND window, EngineElementEventProc procedure, LPVOID tag, UINT groups)
{
    auto state = GetOrCreateWindowState(window);
    state->eventProc = procedure;
    state->eventTag = tag;
    state->eventGroups = groups;
    return TRUE;
}

BOOL EngineLoadHtml(HWND window, const BYTE* html, UINT size, const wchar_t* baseUrl)
{
    auto state = GetOrCreateWindowState(window);
    if (state->loading)
        return FALSE;  // a resource callback tried to replace the page that is being loaded
    state->loading = true;
    // The new document is installed as the window's before it loads. Resource requests made during
    // Load then reach the host through this state, and EngineDataReady calls made from them find
    // the new page.
    auto document = std::make_unique<Document>(DefaultPlatform());
    document->SetHost(state.get());
    Document* loading = document.get();
    std::unique_ptr<Document> previous = std::move(state->document);
    state->document = std::move(document);
    // The previous page is cut off from the host here; its document is destroyed when the function
    // returns.
    if (previous)
        previous->SetHost(nullptr);
    // A null html loads as zero bytes, and a null base URL as the empty string.
    loading->Load(html, html ? size : 0, baseUrl ? baseUrl : L"");
    state->loading = false;
    state->loadedPending = true;  // reported by the window's first update of the new page
    NMHDR complete{};
    complete.hwndFrom = window;
    complete.code = ENGINE_DOCUMENT_COMPLETE;
    state->Notify(&complete);
    state->Invalidate();
    return TRUE;
}

BOOL EngineDataReady(HWND window, const wchar_t* uri, const BYTE* data, UINT size)
{
    auto state = FindWindowState(window);
    if (!state || !state->document || !uri)
        return FALSE;
    // Null data counts as an empty delivery: it is still passed to the document, but no
    // ENGINE_DATA_LOADED report is sent.
    const UINT delivered = data ? size : 0;
    ResourceType type{};
    if (!state->document->ProvideData(uri, data, delivered, &type))
        return FALSE;
    if (delivered)
    {
        EngineDataLoadedRecord loaded{};
        loaded.header.hwndFrom = window;
        loaded.header.code = ENGINE_DATA_LOADED;
        loaded.uri = uri;
        loaded.data = data;
        loaded.dataSize = delivered;
        loaded.dataType = type;
        state->Notify(&loaded.header);
    }
    return TRUE;
}

INT EngineMinContentWidth(HWND window)
{
    auto state = FindWindowState(window);
    if (!state || !state->document)
        return 0;
    return state->document->MinContentWidth();
}

INT EngineMinContentHeight(HWND window, UINT width)
{
    auto state = FindWindowState(window);
    if (!state || !state->document)
        return 0;
    return state->document->MinContentHeight(static_cast<int>(width));
}

BOOL EngineSetMediaVars(HWND window, const EngineValue* map)
{
    auto state = FindWindowState(window);
    if (!state || !state->document || !map || map->type != ENGINE_VALUE_MAP)
        return FALSE;
    INT count = 0;
    EngineValueElementsCount(map, &count);
    std::map<std::wstring, std::wstring> vars;
    // Each key and value goes through ValueText, so an integer key 3 becomes L"3", and a later
    // entry with the same text overwrites an earlier one. The copies from EngineValueNthKeyValue
    // are cleared each round.
    for (INT i = 0; i < count; ++i)
    {
        EngineValue key{}, value{};
        EngineValueNthKeyValue(map, i, &key, &value);
        vars[ValueText(key)] = ValueText(value);
        EngineValueClear(&key);
        EngineValueClear(&value);
    }
    state->document->SetMediaVars(vars);
    return TRUE;
}
