/*
 * Builds and runs the open list of a drop-down select. The constructor takes references to the
 * select's options, sizes the rows from the first option's style, places a pop-up window below the
 * select (or above it near the bottom of the work area), highlights the current option and takes
 * the mouse capture. Proc finds the instance through the window's user data and hands messages to
 * Handle. Mouse moves, the wheel and keys forwarded by the owner change the highlight or the
 * scroll offset. A choice or a dismissal goes to the owner, which destroys the list, and Paint
 * draws the rows into a back buffer.
 */
#include "html_engine/src/win32/dropdown_list.h"

#include "common/win_handles.h"

#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/dropdown_select.h"
#include "html_engine/src/win32/gdi_canvas.h"
#include "html_engine/src/win32/gdi_painter.h"
#include "html_engine/src/win32/window_messages.h"

#include <algorithm>

namespace html_engine {
namespace win32 {

namespace {

const wchar_t kDropDownListClass[] = L"HtmlEngine::DropDownList";

const int kBorder = 1;

}  // namespace

bool RegisterDropDownListClass(HINSTANCE instance)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    // Returns true at once when the class is already registered for this module, so every list
    // construction can call it.
    if (GetClassInfoExW(instance, kDropDownListClass, &info))
        return true;
    // Cleared again so nothing the failed lookup left in the structure reaches the registration.
    info = WNDCLASSEXW{};
    info.cbSize = sizeof(info);
    info.style = CS_DROPSHADOW;
    info.lpfnWndProc = &DropDownList::Proc;
    info.hInstance = instance;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kDropDownListClass;
    return RegisterClassExW(&info) != 0;
}

void UnregisterDropDownListClass(HINSTANCE instance)
{
    UnregisterClassW(kDropDownListClass, instance);
}

DropDownList::DropDownList(DropDownSelect& owner, Node* select) : m_owner(owner), m_select(select)
{
    for (Node* option : Options(select))
        m_options.emplace_back(option);
    const ComputedStyle* style = select->Style();
    Document* document = nullptr;
    if (auto state = FindWindowState(owner.Hwnd()))
        document = state->document.get();
    // Returning before the window exists leaves IsOpen false, and the owner's Open then discards
    // the list.
    if (!style || !document || m_options.empty())
        return;

    // A row is the first option's line height plus its vertical padding, or the select's when the
    // option has no style, and is at least 8 pixels.
    const ComputedStyle* optionStyle = m_options.front()->Style();
    const ComputedStyle& rowStyle = optionStyle ? *optionStyle : *style;
    const FontMetrics metrics = ProcessGdiPlatform()->Metrics(rowStyle.font);
    m_rowHeight =
        rowStyle.LineHeightPx(metrics.Height()) + rowStyle.padding.top.Resolve(0) + rowStyle.padding.bottom.Resolve(0);
    m_rowHeight = std::max(m_rowHeight, 8);
    const int maxHeight = StylePixels(select, "dropdown-list-max-height", 200);
    const int content = m_rowHeight * int(m_options.size());
    // Shows every row up to the style's maximum, but never less than one row: with 24-pixel rows,
    // 12 options and the default 200, the content is 288 and the visible height is min(288,
    // max(24, 200)) = 200.
    m_visibleHeight = std::min(content, std::max(m_rowHeight, maxHeight));

    const Rect box = document->ClientRect(select);
    POINT origin{box.x, box.y + box.h};
    ClientToScreen(owner.Hwnd(), &origin);
    // Below the select, or above it when the work area ends first.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // Moving up by the select's height plus the list's puts the list's bottom edge on the select's
    // top edge.
    if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &monitor) &&
        origin.y + m_visibleHeight + 2 * kBorder > monitor.rcWork.bottom)
        origin.y -= box.h + m_visibleHeight + 2 * kBorder;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner.Hwnd(), GWLP_HINSTANCE));
    RegisterDropDownListClass(instance);
    // The pop-up is owned by the page's root window rather than being its child, so it can reach
    // past the page, and it does not activate. `this` travels in the create parameters to Proc.
    m_popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kDropDownListClass, L"", WS_POPUP, origin.x,
                              origin.y, box.w, m_visibleHeight + 2 * kBorder, GetAncestor(owner.Hwnd(), GA_ROOT),
                              nullptr, instance, this);
    if (!m_popup)
        return;
    // Highlight also scrolls the selected row into view, so the first paint already shows it.
    Highlight(SelectedIndex(select));
    ShowWindow(m_popup, SW_SHOWNOACTIVATE);
    // The capture sends clicks outside the list here as well, where OnButtonDown dismisses the
    // list.
    SetCapture(m_popup);
}

DropDownList::~DropDownList()
{
    // Set first so that Highlight skips repainting and Proc passes the messages caused by
    // releasing the capture and destroying the window to DefWindowProcW. Otherwise
    // WM_CAPTURECHANGED would call Dismiss on a list that is already being destroyed.
    m_closing = true;
    Highlight(-1);
    if (m_popup)
    {
        HWND popup = m_popup;
        m_popup = nullptr;
        SetWindowLongPtrW(popup, GWLP_USERDATA, 0);
        if (GetCapture() == popup)
            ReleaseCapture();
        DestroyWindow(popup);
    }
}

LRESULT CALLBACK DropDownList::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Messages sent before WM_NCCREATE find no user data and get the default handling.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* list = reinterpret_cast<DropDownList*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!list || list->m_closing)
        return DefWindowProcW(window, message, wParam, lParam);
    // m_popup is set only after CreateWindowExW returns, so messages sent during creation fill it
    // in here.
    if (!list->m_popup)
        list->m_popup = window;
    return list->Handle(message, wParam, lParam);
}

int DropDownList::RowAt(int y) const
{
    // Adds the scroll offset to turn a client y into a content row: with 20-pixel rows and m_top
    // 30, y 45 gives (45 - 1 + 30) / 20 = row 3. y above the border, or a row past the last
    // option, gives -1.
    const int row = (y - kBorder + m_top) / m_rowHeight;
    return (y < kBorder || row < 0 || row >= int(m_options.size())) ? -1 : row;
}

void DropDownList::Highlight(int index)
{
    if (index == m_highlighted)
        return;
    // Clears the hover bit of the old row and restyles it, so only one option looks hovered.
    if (m_highlighted >= 0 && m_highlighted < int(m_options.size()))
    {
        Node* old = m_options[size_t(m_highlighted)].Get();
        old->SetStateBits(old->State() & ~unsigned(ENGINE_STATE_HOVER));
        InvalidateStyle(old);
    }
    m_highlighted = index;
    if (m_highlighted >= 0 && m_highlighted < int(m_options.size()))
    {
        Node* now = m_options[size_t(m_highlighted)].Get();
        now->SetStateBits(now->State() | ENGINE_STATE_HOVER);
        InvalidateStyle(now);
        // Keep the highlighted row in view.
        if (m_highlighted * m_rowHeight < m_top)
            m_top = m_highlighted * m_rowHeight;
        else if ((m_highlighted + 1) * m_rowHeight > m_top + m_visibleHeight)
            m_top = (m_highlighted + 1) * m_rowHeight - m_visibleHeight;
    }
    if (m_popup && !m_closing)
        InvalidateRect(m_popup, nullptr, FALSE);
}

void DropDownList::Choose(int index)
{
    DropDownSelect& owner = m_owner;
    NodeRef select = m_select;
    // The owner and the select are copied to locals first, because members cannot be read once the
    // list is destroyed.
    owner.Choose(select.Get(), index);  // destroys this list first
}

void DropDownList::Dismiss()
{
    m_owner.Close();  // destroys this list
}

bool DropDownList::OnKey(UINT key)
{
    // With no highlight (-1), Up and Down both go to row 0. Enter then passes -1, which the owner
    // rejects while it still closes the list.
    const int count = int(m_options.size());
    switch (key)
    {
    case VK_UP:
        Highlight(std::max(0, m_highlighted - 1));
        return true;
    case VK_DOWN:
        Highlight(std::min(count - 1, m_highlighted + 1));
        return true;
    case VK_HOME:
        Highlight(0);
        return true;
    case VK_END:
        Highlight(count - 1);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        Choose(m_highlighted);
        return true;
    case VK_ESCAPE:
    case VK_TAB:
        Dismiss();
        return true;
    default:
        return false;
    }
}

LRESULT DropDownList::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    // Clicks on the pop-up leave the page window active.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(PointOf(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window taking the capture. Losing it to any other window closes the list.
        if (reinterpret_cast<HWND>(lParam) != m_popup)
            Dismiss();
        return 0;
    default:
        return DefWindowProcW(m_popup, message, wParam, lParam);
    }
}

bool DropDownList::InClient(POINT at) const
{
    RECT client;
    GetClientRect(m_popup, &client);
    return Inside(client, at);
}

void DropDownList::OnMouseMove(POINT at)
{
    const int row = RowAt(at.y);
    if (row >= 0 && InClient(at))
        Highlight(row);
}

void DropDownList::OnButtonDown(POINT at)
{
    // A press outside the list (it holds the capture) closes it.
    if (!InClient(at))
        Dismiss();
}

void DropDownList::OnButtonUp(POINT at)
{
    // Only the release over a row chooses it, so a press inside the list changes nothing.
    const int row = RowAt(at.y);
    if (InClient(at) && row >= 0)
        Choose(row);
}

void DropDownList::OnWheel(int delta)
{
    const int content = m_rowHeight * int(m_options.size());
    // One notch (delta 120) with 20-pixel rows gives a step of -20, one row up. The clamp keeps
    // m_top between 0 and the content height minus the visible height, which is never negative.
    const int step = -delta / WHEEL_DELTA * m_rowHeight;
    m_top = std::max(0, std::min(content - m_visibleHeight, m_top + step));
    InvalidateRect(m_popup, nullptr, FALSE);
}

void DropDownList::Paint()
{
    Common::PaintGuard paint(m_popup);
    RECT client;
    GetClientRect(m_popup, &client);
    HDC dc = m_buffer.Prepare(client.right, client.bottom);
    if (!dc)
        return;
    Document* document = nullptr;
    if (auto state = FindWindowState(m_owner.Hwnd()))
        document = state->document.get();
    if (document)
        document->UpdateStyles();
    {
        const std::shared_ptr<GdiPlatform> platform = ProcessGdiPlatform();
        GdiCanvas canvas(dc);
        const ComputedStyle* selectStyle = m_select->Style();
        // Uses the select's top border colour when that border is visible, and grey otherwise.
        COLORREF border = RGB(0x99, 0x99, 0x99);
        if (selectStyle && selectStyle->borderVisible.top)
            border = ToColorRef(selectStyle->borderColor.top);
        canvas.FillRect(client, RGB(255, 255, 255));
        canvas.Borders(client, Sides<int>::All(kBorder), Sides<COLORREF>::All(border));
        // The clip keeps rows that are partly scrolled out from painting over the border.
        canvas.PushClip(RECT{kBorder, kBorder, client.right - kBorder, client.bottom - kBorder});
        for (size_t i = 0; i < m_options.size(); ++i)
        {
            const int y = kBorder + int(i) * m_rowHeight - m_top;
            const RECT row{kBorder, y, client.right - kBorder, y + m_rowHeight};
            if (!canvas.Visible(row))
                continue;
            const ComputedStyle* style = m_options[i]->Style();
            if (!style)
                style = selectStyle;
            if (!style)
                continue;
            if (style->backgroundColor.Visible())
                canvas.FillRect(row, ToColorRef(style->backgroundColor));
            const FontMetrics metrics = platform->Metrics(style->font);
            // Centres the text in the row: a 24-pixel row with a 16-pixel font puts it 4 pixels
            // down.
            const int textY = y + std::max(0, m_rowHeight - metrics.Height()) / 2;
            canvas.Text(row.left + style->padding.left.Resolve(0), textY, OptionText(m_options[i].Get()),
                        platform->Font(style->font)->Handle(), ToColorRef(style->color));
        }
        canvas.PopClip();
    }
    // The frame reaches the window in a single copy.
    m_buffer.CopyTo(paint.Dc(), paint.Area());
}

}  // namespace win32
}  // namespace html_engine
