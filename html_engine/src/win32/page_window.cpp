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

const int kWheelStep = 60;   // pixels per wheel notch

UINT UpdateMessage()
{
    static const UINT message = RegisterWindowMessageW(L"HtmlEngine::PageWindow::Update");
    return message;
}

}  // namespace

PageWindow::PageWindow(HWND window) : hwnd_(window), behaviors_(window), windowed_(window) {}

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
    return destroyed_ ? nullptr : FindWindowState(hwnd_);
}

Document* PageWindow::Doc() const
{
    auto state = State();
    return state ? state->document.get() : nullptr;
}

LRESULT PageWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    *handled = FALSE;
    if (destroyed_)
        return 0;
    auto self = shared_from_this();   // a handler may destroy the window while we dispatch
    if (message == UpdateMessage()) {
        updatePosted_ = false;
        UpdateElements();
        *handled = TRUE;
        return 0;
    }
    switch (message) {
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
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;   // never handled
    case WM_MOVE:
        // Windows of elements that are not child windows of this one follow it.
        if (Document* document = Doc())
            windowed_.Place(*document);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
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
                    GET_KEYSTATE_WPARAM(wParam))) {
            *handled = TRUE;
        }
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        *handled = TRUE;
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd_)
            OnCaptureLost();
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(UINT(wParam))) {
            *handled = TRUE;
        }
        return 0;
    case WM_GETDLGCODE:
        *handled = TRUE;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KILLFOCUS:
        if (list_)
            ListClosed();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;   // never handled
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
    if (document) {
        document->EnsureLayout();
        {
            std::unique_ptr<Painter> painter = MakeGdiPainter(dc, ProcessGdiPlatform());
            const Rect dirty{int(area.left), int(area.top), int(area.right - area.left), int(area.bottom - area.top)};
            painter->PushClip(dirty);
            document->Paint(*painter, dirty);
            painter->PopClip();
        }
        ScrollBarLook look;
        look.pressedThumbOf = thumbDrag_.Get();
        look.hoveredThumbOf = thumbHover_.Get();
        PaintControls(*document, controls_, canvas, ProcessGdiPlatform(), look);
    }
    canvas.PopClip();
}

void PageWindow::Paint()
{
    UpdateElements();   // windows moved now are painted around in this same paint
    if (destroyed_)
        return;
    Common::PaintGuard paint(hwnd_);
    RECT client;
    GetClientRect(hwnd_, &client);
    HDC back = buffer_.Prepare(client.right, client.bottom);
    if (!back)
        return;
    const RECT& area = paint.Area();
    PaintInto(back, area);
    GdiFlush();
    buffer_.CopyTo(paint.Dc(), area);
}

void PageWindow::UpdateNow()
{
    if (Document* document = Doc()) {
        RECT client;
        if (GetClientRect(hwnd_, &client) && client.right > 0 && client.bottom > 0)
            document->SetViewport(client.right, client.bottom);
        document->EnsureLayout();
    }
    UpdateElements();
    if (destroyed_)
        return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

void PageWindow::PageChanged()
{
    if (scrolling_)
        return;   // ScrollTo repaints the container only
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (!updatePosted_ && !destroyed_)
        updatePosted_ = PostMessageW(hwnd_, UpdateMessage(), 0, 0) != FALSE;
}

void PageWindow::UpdateElements()
{
    if (updating_) {
        updateAgain_ = true;   // a host's handler asked for one: it runs when the current one ends
        return;
    }
    auto self = shared_from_this();
    updating_ = true;
    do {
        updateAgain_ = false;
        auto state = State();
        if (!state || !state->document)
            break;
        state->document->EnsureLayout();
        behaviors_.Update(*state);
        if (destroyed_ || !state->document)
            break;
        windowed_.Update(*state);
        if (destroyed_)
            break;
        if (state->loadedPending && !updateAgain_) {
            state->loadedPending = false;
            NMHDR loaded{};
            loaded.hwndFrom = hwnd_;
            loaded.code = ENGINE_DOCUMENT_LOADED;
            state->Notify(&loaded);
        }
    } while (updateAgain_ && !destroyed_);
    updating_ = false;
}

void PageWindow::InvalidateNode(Node* node)
{
    Document* document = Doc();
    if (!document || !node)
        return;
    const Rect r = document->ClientRect(node);
    RECT area = ToRect(r);
    InflateRect(&area, 1, 1);
    InvalidateRect(hwnd_, &area, FALSE);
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
    if (node == hover_.Get())
        return;
    std::vector<ElementRef> chain;
    for (Node* n = node; n; n = n->Parent())
        chain.emplace_back(n);
    for (ElementRef& old : hoverChain_) {
        if (std::find_if(chain.begin(), chain.end(), [&](const ElementRef& e) { return e.Get() == old.Get(); }) ==
            chain.end())
            ChangeState(old.Get(), 0, ENGINE_STATE_HOVER);
    }
    for (ElementRef& now : chain)
        ChangeState(now.Get(), ENGINE_STATE_HOVER, 0);
    ElementRef previous = hover_;
    hover_ = ElementRef(node);
    hoverChain_ = std::move(chain);
    POINT none{0, 0};
    if (previous)
        SendMouse(previous.Get(), ENGINE_MOUSE_LEAVE, none, 0);
    if (hover_ && !destroyed_)
        SendMouse(hover_.Get(), ENGINE_MOUSE_ENTER, none, 0);
}

void PageWindow::SetFocus(Node* node)
{
    if (node == focus_.Get())
        return;
    if (focus_)
        ChangeState(focus_.Get(), 0, ENGINE_STATE_FOCUS);
    focus_ = ElementRef(node);
    if (focus_)
        ChangeState(focus_.Get(), ENGINE_STATE_FOCUS, 0);
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------

BOOL PageWindow::SendMouse(Node* target, UINT command, POINT at, WPARAM keys)
{
    auto state = State();
    if (!state || !target)
        return FALSE;
    ElementRef hold(target);
    EngineMouseParams params{};
    params.cmd = command;
    params.target = reinterpret_cast<HELEMENT>(target);
    params.posDocument = at;
    if (Document* document = state->document.get()) {
        const Rect box = document->ClientRect(target);
        params.pos = POINT{at.x - box.x, at.y - box.y};
    }
    params.buttonState = ButtonState(keys);
    params.altState = AltState();
    if (behaviors_.Dispatch(target, ENGINE_HANDLE_MOUSE, &params) || destroyed_)
        return TRUE;
    return state->SendEvent(target, ENGINE_HANDLE_MOUSE, &params);
}

BOOL PageWindow::SendBehavior(Node* target, UINT command, int value, bool withValue)
{
    auto state = State();
    if (!state || !target)
        return FALSE;
    ElementRef hold(target);
    EngineBehaviorEventParams params{};
    params.cmd = command;
    params.heTarget = reinterpret_cast<HELEMENT>(target);
    params.he = reinterpret_cast<HELEMENT>(target);
    EngineValueInit(&params.data);
    if (withValue)
        EngineValueIntDataSet(&params.data, value, ENGINE_VALUE_INT, 0);
    BOOL result = behaviors_.Dispatch(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    if (!result && !destroyed_)
        result = state->SendEvent(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    EngineValueClear(&params.data);
    return result;
}

void PageWindow::OnMouseMove(POINT at, WPARAM keys)
{
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    Document* document = Doc();
    if (!document)
        return;
    if (thumbDrag_) {
        const ScrollBar bar = ScrollBarOf(*document, thumbDrag_.Get());
        ScrollTo(thumbDrag_.Get(), ScrollForThumb(bar, at.y - thumbGrab_));
        return;
    }
    Node* node = HitTest(at);
    ElementRef hold(node);
    SetHover(node);
    if (destroyed_)
        return;

    // The thumb under the pointer shows its hover look.
    Node* container = ScrollContainerOf(node);
    Node* thumbHover = nullptr;
    if (container) {
        const ScrollBar bar = ScrollBarOf(*document, container);
        if (bar.visible && Inside(bar.thumb, at))
            thumbHover = container;
    }
    if (thumbHover != thumbHover_.Get()) {
        if (thumbHover_)
            InvalidateNode(thumbHover_.Get());
        thumbHover_ = ElementRef(thumbHover);
        if (thumbHover_)
            InvalidateNode(thumbHover_.Get());
    }

    // A pressed button looks pressed only while the pointer is over it.
    if (pressedButton_) {
        Node* over = ButtonOf(node);
        if (over == pressedButton_.Get())
            ChangeState(pressedButton_.Get(), ENGINE_STATE_ACTIVE, 0);
        else
            ChangeState(pressedButton_.Get(), 0, ENGINE_STATE_ACTIVE);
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
    ElementRef hold(node);
    SetHover(node);
    if (destroyed_ || !node)
        return;

    if (button == WM_LBUTTONDOWN) {
        // The scroll bar takes its clicks before the page sees them.
        if (Node* container = ScrollContainerOf(node)) {
            const ScrollBar bar = ScrollBarOf(*document, container);
            if (bar.visible && Inside(bar.track, at)) {
                if (Inside(bar.thumb, at)) {
                    thumbDrag_ = ElementRef(container);
                    thumbGrab_ = at.y - bar.thumb.top;
                    SetCapture(hwnd_);
                    InvalidateRect(hwnd_, &bar.track, FALSE);
                } else {
                    ScrollBy(container, at.y < bar.thumb.top ? -bar.visibleHeight : bar.visibleHeight);
                }
                return;
            }
        }
    }

    if (SendMouse(node, ENGINE_MOUSE_DOWN, at, keys) || destroyed_ || button != WM_LBUTTONDOWN)
        return;

    if (Node* select = DropDownOf(node)) {
        if (IsDisabled(select))
            return;
        SetFocus(select);
        if (list_ && list_->Select() == select) {
            ListClosed();
        } else {
            list_.reset();
            list_ = std::make_unique<DropDownList>(*this, select);
            if (!list_->IsOpen())
                list_.reset();
        }
        return;
    }

    Node* target = ButtonOf(node);
    if (target && !IsDisabled(target)) {
        SetFocus(target);
        pressed_ = ElementRef(node);
        pressedButton_ = ElementRef(target);
        ChangeState(target, ENGINE_STATE_ACTIVE, 0);
        SetCapture(hwnd_);
    } else {
        pressed_ = ElementRef(node);
    }
}

void PageWindow::OnButtonUp(POINT at, WPARAM keys, UINT button)
{
    Document* document = Doc();
    if (!document)
        return;
    if (button == WM_LBUTTONUP && thumbDrag_) {
        Node* container = thumbDrag_.Get();
        thumbDrag_.Reset();
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        InvalidateNode(container);
        return;
    }
    Node* node = HitTest(at);
    ElementRef hold(node);
    ElementRef pressedButton = std::move(pressedButton_);
    ElementRef pressed = std::move(pressed_);
    pressedButton_.Reset();
    pressed_.Reset();
    if (pressedButton) {
        ChangeState(pressedButton.Get(), 0, ENGINE_STATE_ACTIVE);
        if (GetCapture() == hwnd_)
            ReleaseCapture();
    }
    if (destroyed_)
        return;
    if (node && SendMouse(node, ENGINE_MOUSE_UP, at, keys))
        return;
    if (destroyed_ || button != WM_LBUTTONUP || !pressedButton)
        return;
    // A click: released over the button that got the press, and the button is still enabled.
    if (ButtonOf(node) == pressedButton.Get() && !IsDisabled(pressedButton.Get()))
        SendBehavior(pressedButton.Get(), ENGINE_BUTTON_CLICK, 0, false);
}

void PageWindow::OnDoubleClick(POINT at, WPARAM keys)
{
    Node* node = HitTest(at);
    ElementRef hold(node);
    if (node && SendMouse(node, ENGINE_MOUSE_DCLICK, at, keys))
        return;
    // The second press of a double click acts as a press (a fast second click on a button is a click).
    if (!destroyed_)
        OnButtonDown(at, keys, WM_LBUTTONDOWN);
}

bool PageWindow::OnWheel(POINT screen, int delta, WPARAM keys)
{
    POINT at = screen;
    ScreenToClient(hwnd_, &at);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!Inside(client, at))
        return false;
    Node* node = HitTest(at);
    ElementRef hold(node);
    if (node) {
        if (SendMouse(node, ENGINE_MOUSE_WHEEL, at, keys) || destroyed_)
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
    scrolling_ = true;
    state->document->SetScroll(container, offset);
    scrolling_ = false;
    if (BoxOf(container).scrollY != before) {
        InvalidateNode(container);
        windowed_.Place(*state->document);
    }
}

bool PageWindow::OnKeyDown(UINT key)
{
    if (list_)
        return list_->OnKey(key);
    // Enter or Space on the focused button clicks it.
    Node* button = focus_ ? ButtonOf(focus_.Get()) : nullptr;
    if (button && (key == VK_RETURN || key == VK_SPACE)) {
        if (!IsDisabled(button))
            SendBehavior(button, ENGINE_BUTTON_CLICK, 0, false);
        return true;
    }
    Node* select = focus_ ? DropDownOf(focus_.Get()) : nullptr;
    if (!select || IsDisabled(select))
        return false;
    const std::vector<Node*> options = Options(select);
    if (options.empty())
        return false;
    const int current = SelectedIndex(select);
    int next = current;
    switch (key) {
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
        list_ = std::make_unique<DropDownList>(*this, select);
        if (!list_->IsOpen())
            list_.reset();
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
    ElementRef hold(select);
    list_.reset();
    if (destroyed_ || !select)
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
    list_.reset();
}

void PageWindow::OnMouseLeave()
{
    tracking_ = false;
    if (pressedButton_ || thumbDrag_)
        return;   // the capture keeps the press; the hover goes when it ends
    SetHover(nullptr);
    if (thumbHover_) {
        Node* old = thumbHover_.Get();
        thumbHover_.Reset();
        InvalidateNode(old);
    }
}

void PageWindow::OnCaptureLost()
{
    if (pressedButton_)
        ChangeState(pressedButton_.Get(), 0, ENGINE_STATE_ACTIVE);
    pressedButton_.Reset();
    pressed_.Reset();
    if (thumbDrag_) {
        Node* container = thumbDrag_.Get();
        thumbDrag_.Reset();
        InvalidateNode(container);
    }
}

void PageWindow::OnDestroy()
{
    if (destroyed_)
        return;
    list_.reset();
    if (auto state = FindWindowState(hwnd_)) {
        // The host's windows and behaviours are given back while its callbacks still answer.
        destroyed_ = true;   // no update from here on
        windowed_.ReleaseAll(*state);
        behaviors_.DetachAll();
        // No callback after this: the window's engine state (document, callbacks) goes now.
        state->eventProc = nullptr;
        state->notify = nullptr;
    }
    destroyed_ = true;
    hover_.Reset();
    hoverChain_.clear();
    pressed_.Reset();
    pressedButton_.Reset();
    focus_.Reset();
    thumbDrag_.Reset();
    thumbHover_.Reset();
    controls_.Forget();
    // The state goes with the window, and with it its hold on this object: the dispatch that got here
    // holds it until it returns.
    RemoveWindowState(hwnd_);
}

}  // namespace win32
}  // namespace html_engine
