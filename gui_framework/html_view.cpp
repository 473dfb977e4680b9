#include "gui_framework/html_view.h"

#include <algorithm>
#include <stdexcept>

#include <boost/bind/bind.hpp>
#include <boost/format.hpp>

namespace GuiFramework {

const wchar_t* const HtmlView::kClassName = L"GuiFramework::HtmlView";
const wchar_t* const HtmlView::kInitialTitle = L"HtmlViewTitle";

namespace {
const DWORD kViewStyle =
    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// What the engine is told in place of WM_CREATE's wParam.
const WPARAM kEngineCreateMarker = 0x8000;

// The text with every percent sign doubled that begins neither the count's directive "%1%" nor "%%", so
// that formatting gives those signs back as they are ("100% of %1%" keeps "100% of ").
std::wstring EscapeStrayPercents(const std::wstring& text)
{
    std::wstring escaped;
    escaped.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L'%')
        {
            escaped += text[i];
        }
        else if (text.compare(i, 3, L"%1%") == 0)
        {
            escaped += L"%1%";
            i += 2;
        }
        else if (text.compare(i, 2, L"%%") == 0)
        {
            escaped += L"%%";
            ++i;
        }
        else
        {
            escaped += L"%%";  // begins no directive: stays a percent sign
        }
    }
    return escaped;
}
}  // namespace

HtmlView::HtmlView(const std::wstring& pageName, const ViewParams& params) : m_params(params), m_pageName(pageName)
{
    Init();
}

HtmlView::~HtmlView()
{
    m_localeConnection.disconnect();
    if (!m_window)
        return;
    if (GetWindowThreadProcessId(m_window, nullptr) == GetCurrentThreadId())
        DestroyWindow(m_window);  // WM_DESTROY counts the view out and clears the handle
    else
        LeaveWindow();
}

void HtmlView::LeaveWindow()
{
    // Only the window's own thread can destroy it. It is cut from the view now, so that no message that
    // comes later reaches the view, and destroys itself when its thread takes the request.
    HWND window = m_window;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    m_window = nullptr;
    set_host_window(nullptr);
    CountOut();
    PostMessageW(window, LeftWindowMessage(), 0, 0);
}

UINT HtmlView::LeftWindowMessage()
{
    static const UINT message = RegisterWindowMessageW(L"GuiFramework::HtmlView::LeftWindow");
    return message;
}

LRESULT HtmlView::LeftWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LeftWindowMessage())
    {
        // The engine's callbacks still name the view that has gone: the engine gets none on the way.
        EngineSetNotificationCallback(window, nullptr, nullptr);
        EngineAttachEventHandler(window, nullptr, nullptr, 0);
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY || message == WM_NCDESTROY)
    {
        // The engine lets go of the window's page as it would with a view.
        BOOL handled = FALSE;
        EngineWindowProc(window, message, wParam, lParam, &handled);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND HtmlView::GetParentHwnd()
{
    return GetDesktopWindow();
}

void HtmlView::Init()
{
    try
    {
        if (m_params.localizer)
        {
            m_localeConnection = m_params.localizer->ConnectLocaleChanged(
                boost::bind(&HtmlView::OnLocaleChanged, this, boost::placeholders::_1));
            if (!m_params.localizer->HasStorage())
                m_params.localizer->SetStorage(m_params.storage);
        }
        RegisterWindowClass();
        CreateView();
    }
    catch (...)
    {
        // No window may outlive the view it points at, and the loop's count must stay right.
        m_localeConnection.disconnect();
        if (m_window)
            DestroyWindow(m_window);
        throw;
    }
}

void HtmlView::RegisterWindowClass()
{
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(m_params.instance, kClassName, &existing))
        return;
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &HtmlView::WindowProc;
    windowClass.hInstance = m_params.instance;
    windowClass.hIcon = m_params.icon;
    windowClass.hCursor = m_params.cursor;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = m_params.smallIcon;
    RegisterClassExW(&windowClass);  // a failure shows as the window creation failing
}

void HtmlView::CreateView()
{
    HWND window = CreateWindowExW(0, kClassName, kInitialTitle, kViewStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                  nullptr, m_params.instance, this);
    if (!window)
        throw std::runtime_error("CreateWindow fail");
    m_window = window;
    EngineSetNotificationCallback(window, &HtmlView::NotificationProc, this);
    EngineAttachEventHandler(window, &HtmlView::ElementEventProc, this, ENGINE_HANDLE_ALL);
    set_host_window(window);

    StorageItemPtr page = m_params.storage ? m_params.storage->GetItem(m_pageName) : StorageItemPtr();
    const BYTE* data = page ? page->GetData() : nullptr;
    UINT size = page ? page->GetSize() : 0;
    EngineLoadHtml(window, data, size, L"/");

    CenterOnWorkArea();
    UpdateTitle();
    if (m_params.localizer)
        OnLocaleChanged(m_params.localizer->GetCurrentLocale());
}

POINT CenteredOnWorkArea(const RECT& workArea, int width, int height)
{
    POINT position;
    position.x = ((workArea.right - workArea.left) - width) / 2;
    position.y = ((workArea.bottom - workArea.top) - height) / 2;
    return position;
}

void HtmlView::CenterOnWorkArea()
{
    int width = EngineMinContentWidth(m_window);
    int height = EngineMinContentHeight(m_window, static_cast<UINT>(width));
    RECT workArea = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    POINT position = CenteredOnWorkArea(workArea, width, height);
    SetWindowPos(m_window, nullptr, position.x, position.y, width, height, SWP_NOZORDER);
}

void HtmlView::UpdateTitle()
{
    ElementList titles = select("title");
    if (titles.empty())
        return;
    std::wstring title = jquery::text(titles);
    if (!title.empty())
        SetWindowTextW(m_window, title.c_str());
}

LRESULT CALLBACK HtmlView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HtmlView* view = nullptr;
    if (message == WM_CREATE)
    {
        const CREATESTRUCTW* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        view = creation ? static_cast<HtmlView*>(creation->lpCreateParams) : nullptr;
        if (view)
        {
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
            view->m_window = window;
        }
    }
    else
    {
        view = reinterpret_cast<HtmlView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NCDESTROY)
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // the last message: no view behind it any more
    }
    if (!view)
        return LeftWindowProc(window, message, wParam, lParam);  // before WM_CREATE, or the view has gone
    return view->HandleMessage(message, wParam, lParam);
}

LRESULT HtmlView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = m_window;
    if (!window)
        return 0;  // after WM_DESTROY
    LRESULT result = 0;
    try
    {
        result = RunStages(window, message, wParam, lParam);
    }
    catch (...)
    {
        result = 0;  // an exception ends this message only
    }
    // The loop's bookkeeping happens whichever stage ended the message.
    if (message == WM_CREATE)
    {
        CountIn();
    }
    else if (message == WM_DESTROY)
    {
        CountOut();
        m_window = nullptr;
        set_host_window(nullptr);
    }
    return result;
}

LRESULT HtmlView::RunStages(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ProcessMessage(message, wParam))
        return 0;

    const WPARAM stageWParam = message == WM_CREATE ? kEngineCreateMarker : wParam;
    BOOL engineHandled = FALSE;
    LRESULT engineResult = EngineWindowProc(window, message, stageWParam, lParam, &engineHandled);
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && engineHandled == TRUE)
        return engineResult;

    // By index: a strategy may add another while it runs.
    for (size_t i = 0; i < m_strategies.size(); ++i)
    {
        boost::shared_ptr<IHtmlViewStrategy> strategy = m_strategies[i];
        int handled = 0;
        LRESULT result = strategy->OnMessage(window, message, stageWParam, lParam, &handled);
        if (handled)
            return result;
    }
    return OwnHandling(window, message, wParam, lParam);
}

LRESULT HtmlView::OwnHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    case WM_DESTROY:
        return 0;  // the loop's count: see HandleMessage
    case WM_SIZE:
        OnResize(wParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the engine paints the whole window
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        return 0;  // no frame: the client area is the whole window
    case WM_NCACTIVATE:
        return wParam == 0 ? 1 : 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void HtmlView::CountIn()
{
    if (m_counted || !m_params.loop)
        return;
    try
    {
        m_params.loop->AddWindow();
        m_counted = true;
    }
    catch (...)
    {
    }
}

void HtmlView::CountOut()
{
    if (!m_counted)
        return;
    m_counted = false;
    try
    {
        m_params.loop->RemoveWindow();
    }
    catch (...)
    {
    }
}

void HtmlView::Show()
{
    EngineUpdateWindow(m_window);
    for (size_t i = 0; i < m_strategies.size(); ++i)
    {
        boost::shared_ptr<IHtmlViewStrategy> strategy = m_strategies[i];
        strategy->Attach(m_window);
    }
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
}

void HtmlView::AddStrategy(boost::shared_ptr<IHtmlViewStrategy> strategy)
{
    if (!strategy)
        return;
    m_strategies.push_back(strategy);
    std::stable_sort(m_strategies.begin(), m_strategies.end(),
                     [](const boost::shared_ptr<IHtmlViewStrategy>& a, const boost::shared_ptr<IHtmlViewStrategy>& b) {
                         return a->GetPriority() > b->GetPriority();
                     });
    strategy->Attach(m_window);
}

std::wstring HtmlView::Translate(const std::wstring& key)
{
    return m_params.localizer ? m_params.localizer->Translate(key) : key;
}

std::wstring HtmlView::TranslatePlural(const std::wstring& key, int64_t count)
{
    std::wstring text = m_params.localizer ? m_params.localizer->TranslatePlural(key, count) : key;
    if (text.find(L"%1%") == std::wstring::npos)
        return text;
    // A translation with a stray or broken directive must not throw: format what can be formatted.
    boost::wformat format;
    format.exceptions(boost::io::no_error_bits);
    format.parse(EscapeStrayPercents(text));
    return (format % count).str();
}

void HtmlView::SetMediaVariable(const std::wstring& name, const std::wstring& value)
{
    EngineValue map, key, text;
    EngineValueInit(&map);
    EngineValueInit(&key);
    EngineValueInit(&text);
    EngineValueStringDataSet(&key, name.c_str(), static_cast<UINT>(name.size()), 0);
    EngineValueStringDataSet(&text, value.c_str(), static_cast<UINT>(value.size()), 0);
    EngineValueSetValueToKey(&map, &key, &text);
    EngineSetMediaVars(m_window, &map);
    EngineValueClear(&text);
    EngineValueClear(&key);
    EngineValueClear(&map);
}

void HtmlView::OnLocaleChanged(boost::shared_ptr<ILocale> locale)
{
    if (m_params.htmlLocalizer)
        m_params.htmlLocalizer->Localize(locale, this);
}

}  // namespace GuiFramework
