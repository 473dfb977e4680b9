#include "html_engine/src/win32/page_window.h"

#include "common/win_handles.h"

#include "html_engine/src/css/style.h"
#include "html_engine/src/layout/box.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/dropdown_list.h"
#include "html_engine/src/win32/gdi_canvas.h"
#include "html_engine/src/win32/gdi_painter.h"
#include "html_engine/src/win32/gdi_platform.h"

#include <windowsx.h>

#include <algorithm>

namespace html_engine {
namespace win32 {
namespace {

UINT ButtonState(WPARAM keys)
{
    UINT state = 0;
    if (keys & MK_LBUTTON)
        state |= ENGINE_MAIN_MOUSE_BUTTON;
    if (keys & MK_RBUTTON)
        state |= ENGINE_PROP_MOUSE_BUTTON;
    if (keys & MK_MBUTTON)
        state |= ENGINE_MIDDLE_MOUSE_BUTTON;
    return state;
}

UINT AltState()
{
    UINT state = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        state |= 1;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= 2;
    if (GetKeyState(VK_MENU) < 0)
        state |= 4;
    return state;
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

const int kWheelStep = 60;  // pixels per wheel notch

UINT UpdateMessage()
{
    static const UINT message = RegisterWindowMessageW(L"HtmlEngine::PageWindow::Update");
    return message;
}

}  // namespace

PageWindow::PageWindow(HWND window) : m_hwnd(window), m_behaviors(window), m_windowed(window) {}

PageWindow::~PageWindow() = default;

std::shared_ptr<PageWindow> PageWindow::Find(HWND window)
{
    std::shared_ptr<WindowState> state = FindWindowState(window);
    return state ? std::dynamic_pointer_cast<PageWindow>(state->Half()) : nullptr;
}

std::shared_ptr<PageWindow> PageWindow::FindOrCreate(HWND window)
{
    std::shared_ptr<WindowState> state = GetOrCreateWindowState(window);
    std::shared_ptr<WindowHalf> half = state->Half();
    if (!half)
        half = state->KeepHalf(std::make_shared<PageWindow>(window));
    return std::dynamic_pointer_cast<PageWindow>(half);
}

std::shared_ptr<WindowState> PageWindow::State() const
{
    return m_destroyed ? nullptr : FindWindowState(m_hwnd);
}

Document* PageWindow::Doc() const
{
    auto state = State();
    return state ? state->document.get() : nullptr;
}

LRESULT PageWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    *handled = FALSE;
    if (m_destroyed)
        return 0;
    auto self = shared_from_this();  // a handler may destroy the window while we dispatch
    if (message == UpdateMessage())
    {
        m_updatePosted = false;
        UpdateElements();
        *handled = TRUE;
        return 0;
    }
    switch (message)
    {
    case WM_PAINT:
        Paint();
        *handled = TRUE;
        return 0;
    case WM_ERASEBKGND:
        *handled = TRUE;
        return 1;
    case WM_SIZE:
        if (Document* document = Doc())
            document->SetViewport(LOWORD(lParam), HIWORD(lParam));
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;  // never handled
    case WM_MOVE:
        // Windows of elements that are not child windows of this one follow it.
        if (Document* document = Doc())
            m_windowed.Place(*document);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT)
        {
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            *handled = TRUE;
            return TRUE;
        }
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        *handled = TRUE;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, message);
        *handled = TRUE;
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        OnButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, message);
        *handled = TRUE;
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        *handled = TRUE;
        return 0;
    case WM_MOUSEWHEEL:
        if (OnWheel(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, GET_WHEEL_DELTA_WPARAM(wParam),
                    GET_KEYSTATE_WPARAM(wParam)))
        {
            *handled = TRUE;
        }
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        *handled = TRUE;
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != m_hwnd)
            OnCaptureLost();
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(UINT(wParam)))
        {
            *handled = TRUE;
        }
        return 0;
    case WM_GETDLGCODE:
        *handled = TRUE;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KILLFOCUS:
        if (m_list)
            ListClosed();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;  // never handled
    case WM_NCDESTROY:
        OnDestroy();
        return 0;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void PageWindow::PaintInto(HDC dc, const RECT& area)
{
    Document* document = Doc();
    GdiCanvas canvas(dc);
    canvas.PushClip(area);
    canvas.FillRect(area, RGB(255, 255, 255));
    if (document)
    {
        document->EnsureLayout();
        const std::shared_ptr<GdiPlatform> platform = ProcessGdiPlatform();
        {
            std::unique_ptr<Painter> painter = MakeGdiPainter(dc, *platform);
            const Rect dirty{int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)};
            painter->PushClip(dirty);
            document->Paint(*painter, dirty);
            painter->PopClip();
        }
        ScrollBarLook look;
        look.pressedThumbOf = m_thumbDrag.Get();
        look.hoveredThumbOf = m_thumbHover.Get();
        PaintControls(*document, m_controls, canvas, *platform, look);
    }
    canvas.PopClip();
}

void PageWindow::Paint()
{
    UpdateElements();  // windows moved now are painted around in this same paint
    if (m_destroyed)
        return;
    Common::PaintGuard paint(m_hwnd);
    RECT client;
    GetClientRect(m_hwnd, &client);
    HDC back = m_buffer.Prepare(client.right, client.bottom);
    if (!back)
        return;
    const RECT& area = paint.Area();
    PaintInto(back, area);
    GdiFlush();
    m_buffer.CopyTo(paint.Dc(), area);
}

void PageWindow::UpdateNow()
{
    if (Document* document = Doc())
    {
        RECT client;
        if (GetClientRect(m_hwnd, &client) && client.right > 0 && client.bottom > 0)
            document->SetViewport(client.right, client.bottom);
        document->EnsureLayout();
    }
    UpdateElements();
    if (m_destroyed)
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    UpdateWindow(m_hwnd);
}

void PageWindow::PageChanged()
{
    if (m_scrolling)
        return;  // ScrollTo repaints the container only
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (!m_updatePosted && !m_destroyed)
        m_updatePosted = PostMessageW(m_hwnd, UpdateMessage(), 0, 0) != FALSE;
}

void PageWindow::UpdateElements()
{
    if (m_updating)
    {
        m_updateAgain = true;  // a host's handler asked for one: it runs when the current one ends
        return;
    }
    auto self = shared_from_this();
    m_updating = true;
    do
    {
        m_updateAgain = false;
        auto state = State();
        if (!state || !state->document)
            break;
        state->document->EnsureLayout();
        m_behaviors.Update(*state);
        if (m_destroyed || !state->document)
            break;
        m_windowed.Update(*state);
        if (m_destroyed)
            break;
        if (state->loadedPending && !m_updateAgain)
        {
            state->loadedPending = false;
            NMHDR loaded{};
            loaded.hwndFrom = m_hwnd;
            loaded.code = ENGINE_DOCUMENT_LOADED;
            state->Notify(&loaded);
        }
    } while (m_updateAgain && !m_destroyed);
    m_updating = false;
}

void PageWindow::InvalidateNode(Node* node)
{
    Document* document = Doc();
    if (!document || !node)
        return;
    const Rect r = document->ClientRect(node);
    RECT area = ToRect(r);
    InflateRect(&area, 1, 1);
    InvalidateRect(m_hwnd, &area, FALSE);
}

// ---------------------------------------------------------------------------------------------
// State bits
// ---------------------------------------------------------------------------------------------

void PageWindow::ChangeState(Node* node, unsigned set, unsigned clear)
{
    if (!node)
        return;
    SetStateAndRestyle(node, (node->State() | set) & ~clear);
}

Node* PageWindow::HitTest(POINT at)
{
    Document* document = Doc();
    return document ? document->HitTest(at.x, at.y) : nullptr;
}

void PageWindow::SetHover(Node* node)
{
    if (node == m_hover.Get())
        return;
    std::vector<NodeRef> chain;
    for (Node* n = node; n; n = n->Parent())
        chain.emplace_back(n);
    for (NodeRef& old : m_hoverChain)
    {
        if (std::find_if(chain.begin(), chain.end(), [&](const NodeRef& e) { return e.Get() == old.Get(); }) ==
            chain.end())
            ChangeState(old.Get(), 0, ENGINE_STATE_HOVER);
    }
    for (NodeRef& now : chain)
        ChangeState(now.Get(), ENGINE_STATE_HOVER, 0);
    NodeRef previous = m_hover;
    m_hover = NodeRef(node);
    m_hoverChain = std::move(chain);
    POINT none{0, 0};
    if (previous)
        SendMouse(previous.Get(), ENGINE_MOUSE_LEAVE, none, 0);
    if (m_hover && !m_destroyed)
        SendMouse(m_hover.Get(), ENGINE_MOUSE_ENTER, none, 0);
}

void PageWindow::SetFocus(Node* node)
{
    if (node == m_focus.Get())
        return;
    if (m_focus)
        ChangeState(m_focus.Get(), 0, ENGINE_STATE_FOCUS);
    m_focus = NodeRef(node);
    if (m_focus)
        ChangeState(m_focus.Get(), ENGINE_STATE_FOCUS, 0);
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------

BOOL PageWindow::SendMouse(Node* target, UINT command, POINT at, WPARAM keys)
{
    auto state = State();
    if (!state || !target)
        return FALSE;
    NodeRef hold(target);
    EngineMouseParams params{};
    params.cmd = command;
    params.target = reinterpret_cast<HELEMENT>(target);
    params.posDocument = at;
    if (Document* document = state->document.get())
    {
        const Rect box = document->ClientRect(target);
        params.pos = POINT{at.x - box.x, at.y - box.y};
    }
    params.buttonState = ButtonState(keys);
    params.altState = AltState();
    if (m_behaviors.Dispatch(target, ENGINE_HANDLE_MOUSE, &params) || m_destroyed)
        return TRUE;
    return state->SendEvent(target, ENGINE_HANDLE_MOUSE, &params);
}

BOOL PageWindow::SendBehavior(Node* target, UINT command, int value, bool withValue)
{
    auto state = State();
    if (!state || !target)
        return FALSE;
    NodeRef hold(target);
    EngineBehaviorEventParams params{};
    params.cmd = command;
    params.heTarget = reinterpret_cast<HELEMENT>(target);
    params.he = reinterpret_cast<HELEMENT>(target);
    EngineValueInit(&params.data);
    if (withValue)
        EngineValueIntDataSet(&params.data, value, ENGINE_VALUE_INT, 0);
    BOOL result = m_behaviors.Dispatch(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    if (!result && !m_destroyed)
        result = state->SendEvent(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    EngineValueClear(&params.data);
    return result;
}

void PageWindow::OnMouseMove(POINT at, WPARAM keys)
{
    if (!m_tracking)
    {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hwnd, 0};
        m_tracking = TrackMouseEvent(&track) != FALSE;
    }
    Document* document = Doc();
    if (!document)
        return;
    if (m_thumbDrag)
    {
        const ScrollBar bar = ScrollBarOf(*document, m_thumbDrag.Get());
        ScrollTo(m_thumbDrag.Get(), ScrollForThumb(bar, at.y - m_thumbGrab));
        return;
    }
    Node* node = HitTest(at);
    NodeRef hold(node);
    SetHover(node);
    if (m_destroyed)
        return;

    // The thumb under the pointer shows its hover look.
    Node* container = ScrollContainerOf(node);
    Node* thumbHover = nullptr;
    if (container)
    {
        const ScrollBar bar = ScrollBarOf(*document, container);
        if (bar.visible && Inside(bar.thumb, at))
            thumbHover = container;
    }
    if (thumbHover != m_thumbHover.Get())
    {
        if (m_thumbHover)
            InvalidateNode(m_thumbHover.Get());
        m_thumbHover = NodeRef(thumbHover);
        if (m_thumbHover)
            InvalidateNode(m_thumbHover.Get());
    }

    // A pressed button looks pressed only while the pointer is over it.
    if (m_pressedButton)
    {
        Node* over = ButtonOf(node);
        if (over == m_pressedButton.Get())
            ChangeState(m_pressedButton.Get(), ENGINE_STATE_ACTIVE, 0);
        else
            ChangeState(m_pressedButton.Get(), 0, ENGINE_STATE_ACTIVE);
    }
    if (node)
        SendMouse(node, ENGINE_MOUSE_MOVE, at, keys);
}

void PageWindow::OnButtonDown(POINT at, WPARAM keys, UINT button)
{
    Document* document = Doc();
    if (!document)
        return;
    Node* node = HitTest(at);
    NodeRef hold(node);
    SetHover(node);
    if (m_destroyed || !node)
        return;

    if (button == WM_LBUTTONDOWN)
    {
        // The scroll bar takes its clicks before the page sees them.
        if (Node* container = ScrollContainerOf(node))
        {
            const ScrollBar bar = ScrollBarOf(*document, container);
            if (bar.visible && Inside(bar.track, at))
            {
                if (Inside(bar.thumb, at))
                {
                    m_thumbDrag = NodeRef(container);
                    m_thumbGrab = at.y - bar.thumb.top;
                    SetCapture(m_hwnd);
                    InvalidateRect(m_hwnd, &bar.track, FALSE);
                }
                else
                {
                    ScrollBy(container, at.y < bar.thumb.top ? -bar.visibleHeight : bar.visibleHeight);
                }
                return;
            }
        }
    }

    if (SendMouse(node, ENGINE_MOUSE_DOWN, at, keys) || m_destroyed || button != WM_LBUTTONDOWN)
        return;

    if (Node* select = DropDownOf(node))
    {
        if (IsDisabled(select))
            return;
        SetFocus(select);
        if (m_list && m_list->Select() == select)
        {
            ListClosed();
        }
        else
        {
            m_list.reset();
            m_list = std::make_unique<DropDownList>(*this, select);
            if (!m_list->IsOpen())
                m_list.reset();
        }
        return;
    }

    Node* target = ButtonOf(node);
    if (target && !IsDisabled(target))
    {
        SetFocus(target);
        m_pressed = NodeRef(node);
        m_pressedButton = NodeRef(target);
        ChangeState(target, ENGINE_STATE_ACTIVE, 0);
        SetCapture(m_hwnd);
    }
    else
    {
        m_pressed = NodeRef(node);
    }
}

void PageWindow::OnButtonUp(POINT at, WPARAM keys, UINT button)
{
    Document* document = Doc();
    if (!document)
        return;
    if (button == WM_LBUTTONUP && m_thumbDrag)
    {
        Node* container = m_thumbDrag.Get();
        m_thumbDrag.Reset();
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        InvalidateNode(container);
        return;
    }
    Node* node = HitTest(at);
    NodeRef hold(node);
    NodeRef pressedButton = std::move(m_pressedButton);
    NodeRef pressed = std::move(m_pressed);
    m_pressedButton.Reset();
    m_pressed.Reset();
    if (pressedButton)
    {
        ChangeState(pressedButton.Get(), 0, ENGINE_STATE_ACTIVE);
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    if (m_destroyed)
        return;
    if (node && SendMouse(node, ENGINE_MOUSE_UP, at, keys))
        return;
    if (m_destroyed || button != WM_LBUTTONUP || !pressedButton)
        return;
    // A click: released over the button that got the press, and the button is still enabled.
    if (ButtonOf(node) == pressedButton.Get() && !IsDisabled(pressedButton.Get()))
        SendBehavior(pressedButton.Get(), ENGINE_BUTTON_CLICK, 0, false);
}

void PageWindow::OnDoubleClick(POINT at, WPARAM keys)
{
    Node* node = HitTest(at);
    NodeRef hold(node);
    if (node && SendMouse(node, ENGINE_MOUSE_DCLICK, at, keys))
        return;
    // The second press of a double click acts as a press (a fast second click on a button is a click).
    if (!m_destroyed)
        OnButtonDown(at, keys, WM_LBUTTONDOWN);
}

bool PageWindow::OnWheel(POINT screen, int delta, WPARAM keys)
{
    POINT at = screen;
    ScreenToClient(m_hwnd, &at);
    RECT client;
    GetClientRect(m_hwnd, &client);
    if (!Inside(client, at))
        return false;
    Node* node = HitTest(at);
    NodeRef hold(node);
    if (node)
    {
        if (SendMouse(node, ENGINE_MOUSE_WHEEL, at, keys) || m_destroyed)
            return true;
    }
    Node* container = ScrollContainerOf(node);
    if (!container)
        return false;
    ScrollBy(container, -delta * kWheelStep / WHEEL_DELTA);
    return true;
}

void PageWindow::ScrollBy(Node* container, int delta)
{
    ScrollTo(container, BoxOf(container).scrollY + delta);
}

void PageWindow::ScrollTo(Node* container, int offset)
{
    auto state = State();
    if (!state || !state->document)
        return;
    const int before = BoxOf(container).scrollY;
    // Only the container needs repainting: the document's whole-window invalidation is held back.
    m_scrolling = true;
    state->document->SetScroll(container, offset);
    m_scrolling = false;
    if (BoxOf(container).scrollY != before)
    {
        InvalidateNode(container);
        m_windowed.Place(*state->document);
    }
}

bool PageWindow::OnKeyDown(UINT key)
{
    if (m_list)
        return m_list->OnKey(key);
    // Enter or Space on the focused button clicks it.
    Node* button = m_focus ? ButtonOf(m_focus.Get()) : nullptr;
    if (button && (key == VK_RETURN || key == VK_SPACE))
    {
        if (!IsDisabled(button))
            SendBehavior(button, ENGINE_BUTTON_CLICK, 0, false);
        return true;
    }
    Node* select = m_focus ? DropDownOf(m_focus.Get()) : nullptr;
    if (!select || IsDisabled(select))
        return false;
    const std::vector<Node*> options = Options(select);
    if (options.empty())
        return false;
    const int current = SelectedIndex(select);
    int next = current;
    switch (key)
    {
    case VK_UP:
    case VK_LEFT:
        next = std::max(0, current - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        next = std::min(int(options.size()) - 1, current + 1);
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = int(options.size()) - 1;
        break;
    case VK_F4:
    case VK_SPACE:
        m_list = std::make_unique<DropDownList>(*this, select);
        if (!m_list->IsOpen())
            m_list.reset();
        return true;
    default:
        return false;
    }
    if (next != current)
        ChooseOption(select, next);
    return true;
}

void PageWindow::ChooseOption(Node* select, int index)
{
    NodeRef hold(select);
    m_list.reset();
    if (m_destroyed || !select)
        return;
    const std::vector<Node*> options = Options(select);
    if (index < 0 || index >= int(options.size()))
        return;
    if (index == SelectedIndex(select))
        return;
    const int value = OptionValue(options[size_t(index)], index);
    EngineValue chosen{};
    EngineValueInit(&chosen);
    EngineValueIntDataSet(&chosen, value, ENGINE_VALUE_INT, 0);
    EngineSetValue(reinterpret_cast<HELEMENT>(select), &chosen);
    EngineValueClear(&chosen);
    InvalidateNode(select);
    SendBehavior(select, ENGINE_SELECT_SELECTION_CHANGED, value, true);
}

void PageWindow::ListClosed()
{
    m_list.reset();
}

void PageWindow::OnMouseLeave()
{
    m_tracking = false;
    if (m_pressedButton || m_thumbDrag)
        return;  // the capture keeps the press; the hover goes when it ends
    SetHover(nullptr);
    if (m_thumbHover)
    {
        Node* old = m_thumbHover.Get();
        m_thumbHover.Reset();
        InvalidateNode(old);
    }
}

void PageWindow::OnCaptureLost()
{
    if (m_pressedButton)
        ChangeState(m_pressedButton.Get(), 0, ENGINE_STATE_ACTIVE);
    m_pressedButton.Reset();
    m_pressed.Reset();
    if (m_thumbDrag)
    {
        Node* container = m_thumbDrag.Get();
        m_thumbDrag.Reset();
        InvalidateNode(container);
    }
}

void PageWindow::OnDestroy()
{
    if (m_destroyed)
        return;
    m_list.reset();
    if (auto state = FindWindowState(m_hwnd))
    {
        // The host's windows and behaviours are given back while its callbacks still answer.
        m_destroyed = true;  // no update from here on
        m_windowed.ReleaseAll(*state);
        m_behaviors.DetachAll();
        // No callback after this: the window's engine state (document, callbacks) goes now.
        state->eventProc = nullptr;
        state->notify = nullptr;
    }
    m_destroyed = true;
    m_hover.Reset();
    m_hoverChain.clear();
    m_pressed.Reset();
    m_pressedButton.Reset();
    m_focus.Reset();
    m_thumbDrag.Reset();
    m_thumbHover.Reset();
    m_controls.Forget();
    // The state goes with the window, and with it its hold on this object: the dispatch that got here
    // holds it until it returns.
    RemoveWindowState(m_hwnd);
}

}  // namespace win32
}  // namespace html_engine
