// The engine's notifications (resource requests, child controls, named behaviours, document reports) as
// virtual operations, and the process-wide registry of named behaviours.
#pragma once

#include <windows.h>

#include <cstring>

#include "gui_framework/html_event_handler.h"
#include "html_engine/engine.h"

// A named behaviour: an element handler that a page asks for by name. A behaviour object links itself
// into the process-wide list when constructed and out of it when destroyed.
template <class View>
class HtmlBehavior : public HtmlEventHandler<View>
{
public:
    HtmlBehavior(const char* name, UINT eventGroups) : m_eventGroups(eventGroups), m_next(Head()), m_name(name)
    {
        Head() = this;
    }
    virtual ~HtmlBehavior()
    {
        for (HtmlBehavior** link = &Head(); *link; link = &(*link)->m_next)
        {
            if (*link == this)
            {
                *link = m_next;
                break;
            }
        }
    }
    HtmlBehavior(const HtmlBehavior&) = delete;
    HtmlBehavior& operator=(const HtmlBehavior&) = delete;

    // The first registered behaviour of that name (compared byte for byte), or none.
    static HtmlBehavior* Find(const char* name)
    {
        if (!name)
            return nullptr;
        for (HtmlBehavior* behavior = Head(); behavior; behavior = behavior->m_next)
        {
            if (std::strcmp(behavior->m_name, name) == 0)
                return behavior;
        }
        return nullptr;
    }

    UINT EventGroups() const { return m_eventGroups; }

    // The element procedure of a behaviour's handler: dispatches like the view's own.
    static BOOL CALLBACK ElementProc(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters)
    {
        return GuiFramework::GuardedElementEvent(static_cast<HtmlEventHandler<View>*>(tag), element, group, parameters);
    }

private:
    static HtmlBehavior*& Head()
    {
        static HtmlBehavior* head = nullptr;
        return head;
    }

    UINT m_eventGroups;
    HtmlBehavior* m_next;
    const char* m_name;
};

template <class View>
struct HtmlNotificationHandler
{
    virtual LRESULT OnCreateControl(EngineCreateControlRecord* record) { return 0; }
    virtual LRESULT OnControlCreated(EngineCreateControlRecord* record) { return 0; }
    virtual LRESULT OnDestroyControl(EngineDestroyControlRecord* record) { return 0; }
    virtual LRESULT OnLoadData(EngineLoadDataRecord* record) { return 0; }
    virtual LRESULT OnDataLoaded(EngineDataLoadedRecord* record) { return 0; }
    virtual LRESULT OnDocumentComplete() { return 0; }
    virtual LRESULT OnDocumentLoaded() { return 0; }
    // Looks the record's behaviour name up in the registry; a match gets its handler's procedure, tag
    // and event groups written into the record. Answers 0 either way.
    virtual LRESULT OnAttachBehavior(EngineAttachBehaviorRecord* record)
    {
        HtmlBehavior<View>* behavior = HtmlBehavior<View>::Find(record->behaviorName);
        if (behavior)
        {
            record->elementProc = &HtmlBehavior<View>::ElementProc;
            record->elementTag = behavior->GetHandler(record->element);
            record->elementEvents = behavior->EventGroups();
        }
        return 0;
    }
    virtual LRESULT OnNotificationB0F(NMHDR* record) { return 0; }
    virtual LRESULT OnNotificationB09(NMHDR* record) { return 0; }

protected:
    ~HtmlNotificationHandler() = default;
};

namespace GuiFramework {

const UINT kNotificationB09 = 0xB09;
const UINT kNotificationB0F = 0xB0F;

// Hands one notification record to the operation of its code; every other code answers 0 untouched.
template <class View>
LRESULT DispatchNotification(HtmlNotificationHandler<View>& handler, NMHDR* record)
{
    switch (record->code)
    {
    case ENGINE_CREATE_CONTROL:
        return handler.OnCreateControl(reinterpret_cast<EngineCreateControlRecord*>(record));
    case ENGINE_LOAD_DATA:
        return handler.OnLoadData(reinterpret_cast<EngineLoadDataRecord*>(record));
    case ENGINE_CONTROL_CREATED:
        return handler.OnControlCreated(reinterpret_cast<EngineCreateControlRecord*>(record));
    case ENGINE_DATA_LOADED:
        return handler.OnDataLoaded(reinterpret_cast<EngineDataLoadedRecord*>(record));
    case ENGINE_DOCUMENT_COMPLETE:
        return handler.OnDocumentComplete();
    case ENGINE_DESTROY_CONTROL:
        return handler.OnDestroyControl(reinterpret_cast<EngineDestroyControlRecord*>(record));
    case ENGINE_ATTACH_BEHAVIOR:
        return handler.OnAttachBehavior(reinterpret_cast<EngineAttachBehaviorRecord*>(record));
    case kNotificationB09:
        return handler.OnNotificationB09(record);
    case ENGINE_DOCUMENT_LOADED:
        return handler.OnDocumentLoaded();
    case kNotificationB0F:
        return handler.OnNotificationB0F(record);
    default:
        return 0;
    }
}

// The same at the engine's boundary: no handler or no record answers 0, and an exception out of an
// operation answers 0 instead of unwinding into the engine.
template <class View>
LRESULT GuardedNotification(HtmlNotificationHandler<View>* handler, LPARAM record)
{
    if (!handler || !record)
        return 0;
    try
    {
        return DispatchNotification(*handler, reinterpret_cast<NMHDR*>(record));
    }
    catch (...)
    {
        return 0;
    }
}

}  // namespace GuiFramework
