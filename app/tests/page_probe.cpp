#include "app/tests/page_probe.h"

namespace PageProbe {

namespace {

BOOL CALLBACK Collect(HELEMENT element, LPVOID tag)
{
    if (EngineElementAddRef(element) == 0)
        static_cast<std::vector<HELEMENT>*>(tag)->push_back(element);
    return FALSE;
}

void CALLBACK ReceiveText(const wchar_t* text, UINT length, LPVOID tag)
{
    if (text)
        static_cast<std::wstring*>(tag)->assign(text, length);
}

}  // namespace

Elements::Elements(HWND window, const char* selector)
{
    HELEMENT root = nullptr;
    if (EngineRootElement(window, &root) == 0 && root)
    {
        EngineSelectElements(root, selector, Collect, &m_handles);
        EngineElementRelease(root);
    }
}

Elements::~Elements()
{
    for (HELEMENT handle : m_handles)
        EngineElementRelease(handle);
}

std::wstring Text(HELEMENT element)
{
    std::wstring text;
    EngineGetElementText(element, ReceiveText, &text);
    return text;
}

std::wstring Text(HWND window, const char* selector)
{
    Elements found(window, selector);
    return found.Count() ? Text(found[0]) : std::wstring();
}

std::vector<std::wstring> ChildTexts(HWND window, const char* selector)
{
    std::vector<std::wstring> texts;
    Elements found(window, selector);
    if (!found.Count())
        return texts;
    UINT count = 0;
    EngineGetChildrenCount(found[0], &count);
    for (UINT i = 0; i < count; ++i)
    {
        HELEMENT child = nullptr;
        if (EngineGetNthChild(found[0], i, &child) == 0 && child)
        {
            texts.push_back(Text(child));
            EngineElementRelease(child);
        }
    }
    return texts;
}

bool IsDisabled(HWND window, const char* selector)
{
    Elements found(window, selector);
    UINT state = 0;
    if (found.Count())
        EngineGetElementState(found[0], &state);
    return (state & ENGINE_STATE_DISABLED) != 0;
}

bool SetControlInteger(HWND window, const char* selector, int value)
{
    Elements found(window, selector);
    if (!found.Count())
        return false;
    EngineValue number;
    EngineValueInit(&number);
    EngineValueIntDataSet(&number, value, ENGINE_VALUE_INT, 0);
    const bool set = EngineSetValue(found[0], &number) == 0;
    EngineValueClear(&number);
    return set;
}

POINT Centre(HWND window, const char* selector)
{
    Elements found(window, selector);
    RECT box = {};
    if (!found.Count() || EngineGetElementLocation(found[0], &box) != 0)
        return POINT{-1, -1};
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void Click(HWND window, POINT point)
{
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

bool ClickElement(HWND window, const char* selector)
{
    POINT centre = Centre(window, selector);
    if (centre.x < 0)
        return false;
    Click(window, centre);
    return true;
}

namespace {

struct PopupSearch
{
    HWND mainWindow;
    HWND found;
};

BOOL CALLBACK FindPopupIn(HWND window, LPARAM tag)
{
    PopupSearch* search = reinterpret_cast<PopupSearch*>(tag);
    if (window == search->mainWindow || !IsWindowVisible(window))
        return TRUE;
    HWND view = FindWindowExW(window, nullptr, L"GuiFramework::HtmlView", nullptr);
    if (!view)
        return TRUE;
    search->found = view;
    return FALSE;
}

}  // namespace

HWND FindPopupView(HWND mainWindow)
{
    PopupSearch search = {mainWindow, nullptr};
    EnumWindows(FindPopupIn, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace PageProbe
