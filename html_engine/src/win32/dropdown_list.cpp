#include "html_engine/src/win32/dropdown_list.h"

#include "common/win_handles.h"

#include "html_engine/engine.h"
#include "html_engine/src/css/style.h"
#include "html_engine/src/win32/controls.h"
#include "html_engine/src/win32/gdi_canvas.h"
#include "html_engine/src/win32/gdi_painter.h"
#include "html_engine/src/win32/page_window.h"

#include <windowsx.h>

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
    if (GetClassInfoExW(instance, kDropDownListClass, &info))
        return true;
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

DropDownList::DropDownList(PageWindow& owner, Node* select) : owner_(owner), select_(select)
{
    for (Node* option : Options(select))
        options_.emplace_back(option);
    const ComputedStyle* style = select->Style();
    Document* document = nullptr;
    if (auto state = FindWindowState(owner.Hwnd()))
        document = state->document.get();
    if (!style || !document || options_.empty())
        return;

    const ComputedStyle* optionStyle = options_.front()->Style();
    const ComputedStyle& rowStyle = optionStyle ? *optionStyle : *style;
    const FontMetrics metrics = ProcessGdiPlatform().Metrics(rowStyle.font);
    rowHeight_ = rowStyle.LineHeightPx(metrics.Height()) + rowStyle.padding[0].Resolve(0) +
                 rowStyle.padding[2].Resolve(0);
    rowHeight_ = std::max(rowHeight_, 8);
    const int maxHeight = StylePixels(select, "dropdown-list-max-height", 200);
    const int content = rowHeight_ * int(options_.size());
    visibleHeight_ = std::min(content, std::max(rowHeight_, maxHeight));

    const Rect box = document->ClientRect(select);
    POINT origin{box.x, box.y + box.h};
    ClientToScreen(owner.Hwnd(), &origin);
    // Below the select, or above it when the work area ends first.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST), &monitor) &&
        origin.y + visibleHeight_ + 2 * kBorder > monitor.rcWork.bottom)
        origin.y -= box.h + visibleHeight_ + 2 * kBorder;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner.Hwnd(), GWLP_HINSTANCE));
    RegisterDropDownListClass(instance);
    popup_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kDropDownListClass, L"", WS_POPUP, origin.x,
                             origin.y, box.w, visibleHeight_ + 2 * kBorder, GetAncestor(owner.Hwnd(), GA_ROOT),
                             nullptr, instance, this);
    if (!popup_)
        return;
    Highlight(SelectedIndex(select));
    ShowWindow(popup_, SW_SHOWNOACTIVATE);
    SetCapture(popup_);
}

DropDownList::~DropDownList()
{
    closing_ = true;
    Highlight(-1);
    if (popup_) {
        HWND popup = popup_;
        popup_ = nullptr;
        SetWindowLongPtrW(popup, GWLP_USERDATA, 0);
        if (GetCapture() == popup)
            ReleaseCapture();
        DestroyWindow(popup);
    }
}

LRESULT CALLBACK DropDownList::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* list = reinterpret_cast<DropDownList*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!list || list->closing_)
        return DefWindowProcW(window, message, wParam, lParam);
    if (!list->popup_)
        list->popup_ = window;
    return list->Handle(message, wParam, lParam);
}

int DropDownList::RowAt(int y) const
{
    const int row = (y - kBorder + top_) / rowHeight_;
    return (y < kBorder || row < 0 || row >= int(options_.size())) ? -1 : row;
}

void DropDownList::Highlight(int index)
{
    if (index == highlighted_)
        return;
    if (highlighted_ >= 0 && highlighted_ < int(options_.size())) {
        Node* old = options_[size_t(highlighted_)].Get();
        old->SetStateBits(old->State() & ~unsigned(ENGINE_STATE_HOVER));
        InvalidateStyle(old);
    }
    highlighted_ = index;
    if (highlighted_ >= 0 && highlighted_ < int(options_.size())) {
        Node* now = options_[size_t(highlighted_)].Get();
        now->SetStateBits(now->State() | ENGINE_STATE_HOVER);
        InvalidateStyle(now);
        // Keep the highlighted row in view.
        if (highlighted_ * rowHeight_ < top_)
            top_ = highlighted_ * rowHeight_;
        else if ((highlighted_ + 1) * rowHeight_ > top_ + visibleHeight_)
            top_ = (highlighted_ + 1) * rowHeight_ - visibleHeight_;
    }
    if (popup_ && !closing_)
        InvalidateRect(popup_, nullptr, FALSE);
}

void DropDownList::Choose(int index)
{
    PageWindow& owner = owner_;
    ElementRef select = select_;
    owner.ChooseOption(select.Get(), index);   // destroys this list first
}

void DropDownList::Dismiss()
{
    owner_.ListClosed();   // destroys this list
}

bool DropDownList::OnKey(UINT key)
{
    const int count = int(options_.size());
    switch (key) {
    case VK_UP:
        Highlight(std::max(0, highlighted_ - 1));
        return true;
    case VK_DOWN:
        Highlight(std::min(count - 1, highlighted_ + 1));
        return true;
    case VK_HOME:
        Highlight(0);
        return true;
    case VK_END:
        Highlight(count - 1);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        Choose(highlighted_);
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
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
        const int row = RowAt(GET_Y_LPARAM(lParam));
        RECT client;
        GetClientRect(popup_, &client);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (row >= 0 && PtInRect(&client, at))
            Highlight(row);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        RECT client;
        GetClientRect(popup_, &client);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (!PtInRect(&client, at))
            Dismiss();
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT client;
        GetClientRect(popup_, &client);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int row = RowAt(at.y);
        if (PtInRect(&client, at) && row >= 0)
            Choose(row);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int content = rowHeight_ * int(options_.size());
        const int delta = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * rowHeight_;
        top_ = std::max(0, std::min(content - visibleHeight_, top_ + delta));
        InvalidateRect(popup_, nullptr, FALSE);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != popup_)
            Dismiss();
        return 0;
    default:
        return DefWindowProcW(popup_, message, wParam, lParam);
    }
}

void DropDownList::Paint()
{
    Common::PaintGuard paint(popup_);
    RECT client;
    GetClientRect(popup_, &client);
    HDC dc = buffer_.Prepare(client.right, client.bottom);
    if (!dc)
        return;
    Document* document = nullptr;
    if (auto state = FindWindowState(owner_.Hwnd()))
        document = state->document.get();
    if (document)
        document->UpdateStyles();
    {
        GdiCanvas canvas(dc);
        const ComputedStyle* selectStyle = select_->Style();
        COLORREF border = RGB(0x99, 0x99, 0x99);
        if (selectStyle && selectStyle->borderVisible[0])
            border = ToColorRef(selectStyle->borderColor[0]);
        canvas.FillRect(client, RGB(255, 255, 255));
        const int widths[4] = {kBorder, kBorder, kBorder, kBorder};
        const COLORREF colours[4] = {border, border, border, border};
        canvas.Borders(client, widths, colours);
        canvas.PushClip(RECT{kBorder, kBorder, client.right - kBorder, client.bottom - kBorder});
        for (size_t i = 0; i < options_.size(); ++i) {
            const int y = kBorder + int(i) * rowHeight_ - top_;
            const RECT row{kBorder, y, client.right - kBorder, y + rowHeight_};
            if (!canvas.Visible(row))
                continue;
            const ComputedStyle* style = options_[i]->Style();
            if (!style)
                style = selectStyle;
            if (!style)
                continue;
            if (style->backgroundColor.Visible())
                canvas.FillRect(row, ToColorRef(style->backgroundColor));
            const FontMetrics metrics = ProcessGdiPlatform().Metrics(style->font);
            const int textY = y + std::max(0, rowHeight_ - metrics.Height()) / 2;
            canvas.Text(row.left + style->padding[3].Resolve(0), textY, OptionText(options_[i].Get()),
                        ProcessGdiPlatform().Font(style->font), ToColorRef(style->color));
        }
        canvas.PopClip();
    }
    buffer_.CopyTo(paint.Dc(), paint.Area());
}

}  // namespace win32
}  // namespace html_engine
