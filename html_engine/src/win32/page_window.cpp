/*
 * Answers the page window's messages and keeps the document, its behaviours and its windowed
 * elements up to date. Each PageWindow is kept by the window's WindowState, which is found by
 * HWND, and it reaches that state through State() only until the window is destroyed. A change to
 * the document invalidates the window and posts one private update message; UpdateElements then
 * lays out the document, updates behaviours and windowed elements, and reports when the document
 * has loaded. Because handlers may destroy the window, m_destroyed is checked after each call out,
 * and shared_from_this keeps the object alive through a dispatch.
 */
#include "html_engine/src/win32/page_window.h"

#include "html_engine/src/layout/box.h"
#include "html_engine/src/win32/gdi_painter.h"

namespace html_engine {
namespace win32 {
namespace {

UINT ButtonState(WPARAM keys)
{
    UINT state = 0;
    // Maps the Windows MK_ button flags onto the engine's button bits.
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
    // A negative GetKeyState result means the key is down. Ctrl gives 1, Shift 2 and Alt 4, so
    // Ctrl+Shift gives 3.
    if (GetKeyState(VK_CONTROL) < 0)
        state |= 1;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= 2;
    if (GetKeyState(VK_MENU) < 0)
        state |= 4;
    return state;
}

UINT UpdateMessage()
{
    // The message is registered once per process; registering the same string always yields the
    // same id, so every page window shares it.
    static const UINT message = RegisterWindowMessageW(L"HtmlEngine::PageWindow::Update");
    return message;
}

}  // namespace

PageWindow::PageWindow(HWND window)
    : m_hwnd(window), m_painter(*this), m_input(*this), m_behaviors(window), m_windowed(window)
{
}

PageWindow::~PageWindow() = default;

std::shared_ptr<PageWindow> PageWindow::Find(HWND window)
{
    std::shared_ptr<WindowState> state = FindWindowState(window);
    // The answer is null when the window has no state, or when the state's half is not a
    // PageWindow.
    return state ? std::dynamic_pointer_cast<PageWindow>(state->Half()) : nullptr;
}

std::shared_ptr<PageWindow> PageWindow::FindOrCreate(HWND window)
{
    std::shared_ptr<WindowState> state = GetOrCreateWindowState(window);
    std::shared_ptr<WindowHalf> half = state->Half();
    // The half the state keeps is the one answered, cast to PageWindow.
    if (!half)
        half = state->KeepHalf(std::make_shared<PageWindow>(window));
    return std::dynamic_pointer_cast<PageWindow>(half);
}

std::shared_ptr<WindowState> PageWindow::State() const
{
    // Once the window is destroyed, no state is answered, even while one is still registered.
    return m_destroyed ? nullptr : FindWindowState(m_hwnd);
}

Document* PageWindow::Doc() const
{
    auto state = State();
    return state ? state->document.get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------

LRESULT PageWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled)
{
    *handled = FALSE;
    if (m_destroyed)
        return 0;
    auto self = shared_from_this();  // a handler may destroy the window while we dispatch
    const MessageAnswer answer = Dispatch(message, wParam, lParam);
    *handled = answer.has_value();
    // For an unanswered message, handled stays FALSE and 0 is returned.
    return answer.value_or(0);
}

MessageAnswer PageWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message id is not a constant, so it cannot be a case label and must be tested
    // before the switch.
    if (message == UpdateMessage())
    {
        // The flag is cleared first, so a change made during this update can post a new one.
        m_updatePosted = false;
        UpdateElements();
        return kHandled;
    }
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return kHandled;
    case WM_ERASEBKGND:
        return LRESULT(TRUE);  // the paint fills its whole area
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        // WM_SIZE and WM_MOVE are passed on, so default processing still runs after the page
        // reacts.
        return kPassedOn;
    case WM_MOVE:
        OnMove();
        return kPassedOn;
    case WM_SETCURSOR:
        return OnSetCursor(LOWORD(lParam));
    case WM_DESTROY:
    case WM_NCDESTROY:
        OnDestroy();
        return kPassedOn;
    default:
        return m_input.Handle(message, wParam, lParam);
    }
}

void PageWindow::OnSize(int width, int height)
{
    if (Document* document = Doc())
        document->SetViewport(width, height);
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void PageWindow::OnMove()
{
    // Windows of elements that are not child windows of this one follow it.
    if (Document* document = Doc())
        m_windowed.Place(*document);
}

MessageAnswer PageWindow::OnSetCursor(UINT hitArea)
{
    // Outside the client area, for example on borders, the default cursor is kept.
    if (hitArea != HTCLIENT)
        return kPassedOn;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return LRESULT(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Painting and updates
// ---------------------------------------------------------------------------------------------

void PageWindow::Paint()
{
    UpdateElements();  // windows moved now are painted around in this same paint
    // The update may have destroyed the window.
    if (!m_destroyed)
        m_painter.Paint(m_input.ScrollBarsLook());
}

void PageWindow::UpdateNow()
{
    if (Document* document = Doc())
    {
        RECT client;
        // A client area of zero size, such as a minimized window's, leaves the viewport as it was.
        if (GetClientRect(m_hwnd, &client) && client.right > 0 && client.bottom > 0)
            document->SetViewport(client.right, client.bottom);
        document->EnsureLayout();
    }
    UpdateElements();
    if (m_destroyed)
        return;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // UpdateWindow paints at once instead of waiting for the next WM_PAINT.
    UpdateWindow(m_hwnd);
}

void PageWindow::PageChanged()
{
    if (m_scrolling)
        return;  // ScrollTo repaints the container only
    InvalidateRect(m_hwnd, nullptr, FALSE);
    // At most one update message is pending at a time; the flag is set only when the post
    // succeeds.
    if (!m_updatePosted && !m_destroyed)
        m_updatePosted = PostMessageW(m_hwnd, UpdateMessage(), 0, 0) != FALSE;
}

void PageWindow::UpdateElements()
{
    if (m_updating)
    {
        // A call made while an update is running is not nested; the running loop makes another
        // pass instead.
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
        // Behaviours may destroy the window or drop the document.
        if (m_destroyed || !state->document)
            break;
        m_windowed.Update(*state);
        if (m_destroyed)
            break;
        // The load is reported only on a pass nothing asked to repeat, so the host hears of it
        // once behaviours and windows are in place.
        if (state->loadedPending && !m_updateAgain)
            ReportLoaded(*state);
    } while (m_updateAgain && !m_destroyed);
    m_updating = false;
}

void PageWindow::ReportLoaded(WindowState& state)
{
    // The flag is cleared before the host is notified, so an update run from inside the
    // notification does not report a second time.
    state.loadedPending = false;
    NMHDR loaded{};
    loaded.hwndFrom = m_hwnd;
    loaded.code = ENGINE_DOCUMENT_LOADED;
    state.Notify(&loaded);
}

void PageWindow::InvalidateNode(Node* node)
{
    Document* document = Doc();
    if (!document || !node)
        return;
    // The box's rectangle is grown by one pixel on each side before it is invalidated.
    RECT area = ToRect(document->ClientRect(node));
    InflateRect(&area, 1, 1);
    InvalidateRect(m_hwnd, &area, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

void PageWindow::ScrollBy(Node* container, int delta)
{
    // The scroll is relative to the container's current vertical offset.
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
    // While m_scrolling is set, PageChanged skips the whole-window invalidation and the posted
    // update.
    state->document->SetScroll(container, offset);
    m_scrolling = false;
    // Repainting and moving windows happen only when the offset actually changed, so a scroll
    // already at its limit does nothing.
    if (BoxOf(container).scrollY != before)
    {
        InvalidateNode(container);
        m_windowed.Place(*state->document);
    }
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
        // The position is made relative to the target's box: a point at (50,40) on a box at
        // (30,10) gives (20,30).
        params.pos = POINT{at.x - box.x, at.y - box.y};
    }
    params.buttonState = ButtonState(keys);
    params.altState = AltState();
    // Behaviours see the event first; if one handles it, or the window is destroyed, the host's
    // handler is not called.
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
    // The value is initialised before it may be set and cleared after both dispatches, whichever
    // of them answered.
    EngineValueInit(&params.data);
    if (withValue)
        EngineValueIntDataSet(&params.data, value, ENGINE_VALUE_INT, 0);
    BOOL result = m_behaviors.Dispatch(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    // The host's handler is called only when no behaviour handled the event and the window still
    // exists.
    if (!result && !m_destroyed)
        result = state->SendEvent(target, ENGINE_HANDLE_BEHAVIOR_EVENT, &params);
    EngineValueClear(&params.data);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------------------------

void PageWindow::OnDestroy()
{
    if (m_destroyed)
        return;
    // The list is closed first, while the window and its state are still intact.
    m_input.CloseList();
    if (auto state = FindWindowState(m_hwnd))
    {
        // The host's windows and behaviours are given back while its callbacks still answer.
        m_destroyed = true;  // no update from here on
        // m_destroyed is already set here, so any update a host callback triggers while windows
        // and behaviours are released stops early.
        m_windowed.ReleaseAll(*state);
        m_behaviors.DetachAll();
        // No callback after this: the window's engine state (document, callbacks) goes now.
        state->eventProc = nullptr;
        state->notify = nullptr;
    }
    // The flag is also set when no state was found, so later messages are ignored.
    m_destroyed = true;
    m_input.Forget();
    m_painter.Forget();
    // The state goes with the window, and with it its hold on this object: the dispatch that got here
    // holds it until it returns.
    RemoveWindowState(m_hwnd);
}

}  // namespace win32
}  // namespace html_engine
