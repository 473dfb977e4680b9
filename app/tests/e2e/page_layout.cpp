// Where the tests click: the tool's pages laid out by the engine in views of this program (the same
// resources, the same engine, the same sizes as in the tool), and the tool's windows on the screen.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "app/tests/e2e/e2e_helper.h"
#include "gui_framework/html_view.h"
#include "gui_framework/html_view_holder.h"
#include "gui_framework/self_storage.h"
#include "html_engine/engine.h"

namespace E2e {
namespace {

// These class names identify windows by GetClassNameW. PrintWindow uses them both to recognise the
// main view and to find a view hosted inside a pop-up frame.
const wchar_t kViewClass[] = L"GuiFramework::HtmlView";
const wchar_t kDropDownClass[] = L"HtmlEngine::DropDownList";

BOOL CALLBACK TakeFirst(HELEMENT element, LPVOID tag)
{
    // An element is kept only when taking a reference succeeds, and PrintElements releases that
    // reference. Returning TRUE stops the selection after the first match.
    if (EngineElementAddRef(element) == 0)
    {
        *static_cast<HELEMENT*>(tag) = element;
        return TRUE;  // stop at the first match
    }
    return FALSE;
}

// One line per selector: "<page> <selector> left top right bottom" (client coordinates), or
// "<page> <selector> missing".
void PrintElements(HWND window, const char* page, const std::vector<const char*>& selectors)
{
    RECT client = {};
    GetClientRect(window, &client);
    // The client size is printed first so that the scripts can scale or check the coordinates that
    // follow.
    std::printf("%s size %ld %ld\n", page, client.right, client.bottom);
    HELEMENT root = nullptr;
    EngineRootElement(window, &root);
    for (const char* selector : selectors)
    {
        HELEMENT found = nullptr;
        // If the page has no root element, every selector is reported as missing.
        if (root)
            EngineSelectElements(root, selector, TakeFirst, &found);
        RECT box = {};
        if (found && EngineGetElementLocation(found, &box) == 0)
            std::printf("%s %s %ld %ld %ld %ld\n", page, selector, box.left, box.top, box.right, box.bottom);
        else
            std::printf("%s %s missing\n", page, selector);
        // This releases the reference TakeFirst added, whether or not the location could be read.
        if (found)
            EngineElementRelease(found);
    }
    if (root)
        EngineElementRelease(root);
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    // Class names and titles longer than 255 characters are cut off, which is enough to compare
    // against the short fixed names used here.
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring TitleOf(HWND window)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return title;
}

// Classification goes in order. The main window is a view titled "Velk PDF". Next comes any window
// that hosts a view, reported by that view's client area. Then the drop-down list, and finally
// everything else with its class and title. Invisible windows are skipped, and returning TRUE
// continues the enumeration.
BOOL CALLBACK PrintWindow(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    const std::wstring className = ClassOf(window);
    RECT r = {};
    GetWindowRect(window, &r);
    HWND hosted = FindWindowExW(window, nullptr, kViewClass, nullptr);
    if (className == kViewClass && TitleOf(window) == L"Velk PDF")
    {
        std::printf("main %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    else if (hosted)
    {
        // Converting (0,0) of the hosted view gives its client origin on screen. The pop-up line
        // therefore describes the view rather than the frame around it.
        POINT origin = {0, 0};
        ClientToScreen(hosted, &origin);
        RECT client = {};
        GetClientRect(hosted, &client);
        std::printf("popup %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    }
    else if (className == kDropDownClass)
    {
        std::printf("dropdown %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    else
    {
        std::printf("other %ld %ld %ld %ld %ls \"%ls\"\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                    className.c_str(), TitleOf(window).c_str());
    }
    return TRUE;
}

}  // namespace

int PrintLayout()
{
    GuiFramework::HtmlViewHolder holder;
    holder.SetInstance(GetModuleHandleW(nullptr));
    // The holder is created first because every view takes its instance and message loop from it.
    holder.Create();
    GuiFramework::ViewParams params;
    params.instance = holder.GetInstance();
    params.loop = holder.GetLoop();
    // Each page is a separate view in its own block. It is destroyed before the next page is laid
    // out, so only one of them exists at a time.
    params.storage.reset(new GuiFramework::SelfStorage(params.instance, L"Velk"));
    {
        GuiFramework::HtmlView main(L"removal-tool-dialog.htm", params);
        PrintElements(main.GetHwnd(), "main",
                      {"#product", "#find-reference", "#remove-all", ".close-btn", ".minimize-btn", ".remove-list",
                       "#state", "div.top-text"});
    }
    {
        GuiFramework::HtmlView exit(L"popup-exit.htm", params);
        PrintElements(exit.GetHwnd(), "exit", {"#yes", "#no", ".close-btn", "#question"});
    }
    {
        GuiFramework::HtmlView error(L"popup-common-error.htm", params);
        PrintElements(error.GetHwnd(), "error", {"#close", ".close-btn", "#message"});
    }
    return 0;
}

int PrintWindows()
{
    // Only top-level windows are enumerated; the pop-up's view is reached through its frame
    // instead.
    EnumWindows(&PrintWindow, 0);
    return 0;
}

}  // namespace E2e
