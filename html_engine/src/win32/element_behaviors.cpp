/*
 * Keeps the handlers that the host gives page elements, at most one per element, and delivers
 * events to them. Update first detaches the handlers of elements that left the document. It then
 * replays the document's recorded behaviour changes: it detaches the old handler, reports the
 * change for elements styled before, and offers host behaviour names to the host. Every
 * notification and handler call runs host code that may replace the page or remove elements. For
 * that reason the code checks the document again after each call, and calls handlers from copies
 * taken out of the vector.
 */
#include "html_engine/src/win32/element_behaviors.h"

#include "html_engine/src/css/style.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/element_records.h"

#include <algorithm>

namespace html_engine {
namespace win32 {

namespace {

std::string BehaviorOf(const Node* node)
{
    const ComputedStyle* style = node->Style();
    return style ? style->behavior : std::string();
}

}  // namespace

void ElementBehaviors::Update(WindowState& state)
{
    Document* document = state.document.get();
    if (!document)
        return;

    // Each handler whose element is gone gets the detach command (0).
    for (const Handler& handler : TakeRecordsOfElementsGone(m_handlers, document))
        SendInitialization(handler, 0);

    const std::vector<Document::BehaviorChange> changes = document->TakeBehaviorChanges();
    for (const Document::BehaviorChange& change : changes)
    {
        if (state.document.get() != document)
            return;
        Node* node = change.node.Get();
        if (OwnerDocument(node) != document)
            continue;  // gone again: nothing to attach
        const std::string now = BehaviorOf(node);
        // A behaviour that changed and then changed back is left with its current handler.
        if (now == change.from)
            continue;  // changed and changed back
        // Detaching comes before the report, so the host sees the change with the old handler
        // already gone.
        Detach(node);
        if (change.styledBefore)
        {
            ReportChanged(state, node, change.from, now);
            if (state.document.get() != document || OwnerDocument(node) != document)
                continue;
        }
        // Behaviours the engine implements itself, and "none", are never offered to the host. An
        // element that gained a handler during the report is skipped.
        if (IsHostBehavior(now) && !IsAttached(node))
            Attach(state, node, now);
    }
}

void ElementBehaviors::ReportChanged(WindowState& state, Node* node, const std::string& from, const std::string& to)
{
    EngineBehaviorChangedRecord record{};
    record.header.hwndFrom = m_page;
    record.header.code = ENGINE_BEHAVIOR_CHANGED;
    record.element = reinterpret_cast<HELEMENT>(node);
    record.oldName = from.c_str();
    record.newName = to.c_str();
    state.Notify(&record.header);
}

void ElementBehaviors::Attach(WindowState& state, Node* node, const std::string& name)
{
    Document* document = state.document.get();
    EngineAttachBehaviorRecord record{};
    record.header.hwndFrom = m_page;
    record.header.code = ENGINE_ATTACH_BEHAVIOR;
    record.element = reinterpret_cast<HELEMENT>(node);
    record.behaviorName = name.c_str();
    state.Notify(&record.header);
    // The host answers by filling in the procedure, tag and event mask of the record. A null
    // procedure means no handler.
    if (!record.elementProc)
        return;  // not the host's either: the element goes without
    if (state.document.get() != document || OwnerDocument(node) != document || IsAttached(node))
        return;  // the page changed while the host answered
    const Handler handler{NodeRef(node), name, record.elementProc, record.elementTag, record.elementEvents};
    m_handlers.push_back(handler);
    SendInitialization(handler, 1);
}

void ElementBehaviors::Detach(const Node* node)
{
    auto found = std::find_if(m_handlers.begin(), m_handlers.end(),
                              [node](const Handler& handler) { return handler.element.Get() == node; });
    if (found == m_handlers.end())
        return;
    // Taking the handler out before the detach call means that call cannot reach it through
    // Dispatch.
    const Handler handler = std::move(*found);
    m_handlers.erase(found);
    SendInitialization(handler, 0);
}

void ElementBehaviors::DetachAll()
{
    std::vector<Handler> all;
    // Swapping empties the member before any host code runs, so handlers called during the loop
    // see no handlers.
    all.swap(m_handlers);
    for (const Handler& handler : all)
        SendInitialization(handler, 0);
}

bool ElementBehaviors::IsAttached(const Node* node) const
{
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [node](const Handler& handler) { return handler.element.Get() == node; });
}

BOOL ElementBehaviors::Dispatch(Node* target, UINT group, void* parameters)
{
    if (m_handlers.empty() || !target)
        return FALSE;
    std::vector<NodeRef> chain;  // held: a handler may take elements out of the page
    // The whole chain up to the root is taken before any call, so a handler that moves elements
    // cannot change which ancestors are offered the event.
    for (Node* element = target; element; element = element->Parent())
        chain.emplace_back(element);
    for (const NodeRef& element : chain)
    {
        auto found = std::find_if(m_handlers.begin(), m_handlers.end(), [&element](const Handler& handler) {
            return handler.element.Get() == element.Get();
        });
        if (found == m_handlers.end())
            continue;
        const Handler handler = *found;  // a copy: the call may detach it
        // Group 0 (initialization) always reaches the handler; other groups need a bit in its
        // mask, so a mask of 0x3 skips group 0x4.
        if (group != ENGINE_HANDLE_INITIALIZATION && (handler.groups & group) == 0)
            continue;
        // The first handler that returns nonzero stops the event, and the ancestors above it never
        // see it.
        if (handler.proc(handler.tag, reinterpret_cast<HELEMENT>(element.Get()), group, parameters))
            return TRUE;
    }
    return FALSE;
}

void ElementBehaviors::SendInitialization(const Handler& handler, UINT command)
{
    // The command is 1 on attach and 0 on detach.
    EngineInitializationParams parameters{command};
    handler.proc(handler.tag, reinterpret_cast<HELEMENT>(handler.element.Get()), ENGINE_HANDLE_INITIALIZATION,
                 &parameters);
}

}  // namespace win32
}  // namespace html_engine
