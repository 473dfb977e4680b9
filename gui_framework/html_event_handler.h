// The page's element events as virtual operations: a view (or a named behaviour) overrides the ones it
// reacts to. Results are true when the event was handled.
#pragma once

#include <windows.h>

#include "html_engine/engine.h"

template <class View>
struct HtmlEventHandler
{
    virtual void OnDetached(HELEMENT element) {}
    virtual void OnAttached(HELEMENT element) {}
    // The handler for an element; the behaviour lookup asks for it, the procedures never do.
    virtual HtmlEventHandler* GetHandler(HELEMENT element) { return this; }
    virtual bool OnMouse(HELEMENT element, EngineMouseParams* parameters) { return false; }
    virtual bool OnKey(HELEMENT element, EngineKeyParams* parameters) { return false; }
    virtual bool OnFocus(HELEMENT element, EngineFocusParams* parameters) { return false; }
    virtual bool OnTimer(HELEMENT element, EngineTimerParams* parameters) { return false; }
    virtual void OnSize(HELEMENT element) {}
    virtual bool OnScroll(HELEMENT element, EngineScrollParams* parameters) { return false; }
    virtual bool OnDraw(HELEMENT element, EngineDrawParams* parameters) { return false; }
    virtual bool OnMethodCall(HELEMENT element, EngineMethodParams* parameters) { return false; }
    virtual bool OnScriptCall(HELEMENT element, EngineScriptCallParams* parameters) { return false; }
    virtual bool OnBehaviorEvent(HELEMENT element, EngineBehaviorEventParams* parameters) { return false; }
    virtual bool OnDataArrived(HELEMENT element, EngineDataArrivedParams* parameters) { return false; }
    virtual bool OnGesture(HELEMENT element, EngineGestureParams* parameters) { return false; }
    virtual bool OnExchange(HELEMENT element, EngineExchangeParams* parameters) { return false; }

protected:
    ~HtmlEventHandler() = default;
};

namespace GuiFramework {

const UINT kScriptCallMethodId = 0xFF;

// Hands one element event to the handler operation of its group (the whole group value, compared for
// equality). Group 0 answers TRUE whatever its command; unknown groups answer FALSE.
template <class View>
BOOL DispatchElementEvent(HtmlEventHandler<View>& handler, HELEMENT element, UINT group, LPVOID parameters)
{
    switch (group)
    {
    case ENGINE_HANDLE_INITIALIZATION: {
        UINT command = static_cast<EngineInitializationParams*>(parameters)->cmd;
        if (command == 0)
            handler.OnDetached(element);
        else if (command == 1)
            handler.OnAttached(element);
        return TRUE;
    }
    case ENGINE_HANDLE_MOUSE:
        return handler.OnMouse(element, static_cast<EngineMouseParams*>(parameters));
    case ENGINE_HANDLE_KEY:
        return handler.OnKey(element, static_cast<EngineKeyParams*>(parameters));
    case ENGINE_HANDLE_FOCUS:
        return handler.OnFocus(element, static_cast<EngineFocusParams*>(parameters));
    case ENGINE_HANDLE_SCROLL:
        return handler.OnScroll(element, static_cast<EngineScrollParams*>(parameters));
    case ENGINE_HANDLE_TIMER:
        return handler.OnTimer(element, static_cast<EngineTimerParams*>(parameters));
    case ENGINE_HANDLE_SIZE:
        handler.OnSize(element);
        return FALSE;
    case ENGINE_HANDLE_DRAW:
        return handler.OnDraw(element, static_cast<EngineDrawParams*>(parameters));
    case ENGINE_HANDLE_DATA_ARRIVED:
        return handler.OnDataArrived(element, static_cast<EngineDataArrivedParams*>(parameters));
    case ENGINE_HANDLE_BEHAVIOR_EVENT:
        return handler.OnBehaviorEvent(element, static_cast<EngineBehaviorEventParams*>(parameters));
    case ENGINE_HANDLE_METHOD_CALL: {
        EngineMethodParams* method = static_cast<EngineMethodParams*>(parameters);
        if (method->methodId == kScriptCallMethodId)
            return handler.OnScriptCall(element, reinterpret_cast<EngineScriptCallParams*>(method));
        return handler.OnMethodCall(element, method);
    }
    case ENGINE_HANDLE_EXCHANGE:
        return handler.OnExchange(element, static_cast<EngineExchangeParams*>(parameters));
    case ENGINE_HANDLE_GESTURE:
        return handler.OnGesture(element, static_cast<EngineGestureParams*>(parameters));
    default:
        return FALSE;
    }
}

// The same at the engine's boundary: no handler answers FALSE, and an exception out of a handler ends
// that one event as not handled instead of unwinding into the engine.
template <class View>
BOOL GuardedElementEvent(HtmlEventHandler<View>* handler, HELEMENT element, UINT group, LPVOID parameters)
{
    if (!handler)
        return FALSE;
    try
    {
        return DispatchElementEvent(*handler, element, group, parameters);
    }
    catch (...)
    {
        return FALSE;
    }
}

}  // namespace GuiFramework
