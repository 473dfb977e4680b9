// A scripted stand-in for the HTML engine, for the framework cases that need engine answers a real page
// cannot give on demand (a handled WM_CREATE, a page of a given minimum size, a chosen element under the
// mouse). Tests that link it (velk_fake_engine) take every engine entry point from here, but the value
// records' functions, which are the engine's own.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "html_engine/engine.h"

namespace FakeEngine {

struct Element
{
    std::string tag;
    std::wstring text;
    std::map<std::string, std::wstring> attributes;
    std::map<std::string, std::wstring> styles;
    Element* parent = nullptr;
    bool inDocument = true;
    UINT state = 0;
    int references = 0;
};

struct WindowHooks
{
    EngineNotificationProc notify = nullptr;
    LPVOID notifyTag = nullptr;
    EngineElementEventProc events = nullptr;
    LPVOID eventsTag = nullptr;
    UINT eventGroups = 0;
};

struct State
{
    // Scripted answers.
    int minWidth = 0;
    int minHeight = 0;
    std::set<UINT> handledMessages;             // EngineWindowProc marks these handled...
    LRESULT handledResult = 0;                  // ...with this result
    std::vector<std::wstring> linkedResources;  // requested through load-data while a page loads
    Element* elementAtPoint = nullptr;
    std::set<UINT> throwingMessages;  // EngineWindowProc throws on these

    // What the framework did.
    std::vector<UINT> windowProcMessages;
    WPARAM createWParam = 0;  // the wParam the engine got with WM_CREATE
    // Who saw which message, in order: the engine writes "engine", tests add their own entries.
    std::vector<std::pair<std::string, UINT>> trace;
    std::map<HWND, WindowHooks> hooks;
    std::vector<std::pair<std::wstring, UINT>> dataReady;  // uri, size
    std::vector<LRESULT> loadAnswers;                      // answers of the load-data notifications
    std::map<std::wstring, std::wstring> mediaVars;
    int loadHtmlCalls = 0;
    int updateWindowCalls = 0;
    std::vector<POINT> pointsAsked;

    std::vector<std::unique_ptr<Element>> elements;
};

State& Get();
// Forgets every element and scripted answer.
void Reset();
// An element of the page (parent null: a child of the root).
Element* AddElement(const std::string& tag, const std::wstring& text = L"", Element* parent = nullptr);
HELEMENT Handle(Element* element);
// References the framework still holds on elements.
int OutstandingReferences();
// Sends an element event through the procedure the framework attached to the window.
BOOL FireEvent(HWND window, Element* element, UINT group, LPVOID parameters);
// Sends a notification record through the callback the framework set for the window.
LRESULT Notify(HWND window, NMHDR* record);

}  // namespace FakeEngine
