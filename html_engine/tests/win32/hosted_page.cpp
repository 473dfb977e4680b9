/*
 * Hosts an engine page in a real window for tests, feeding the engine every file it asks for from
 * the pages folder. Create starts the engine, registers the host class, makes the window, hooks
 * the notification and event callbacks and only then loads the HTML, so sheets, images and fonts
 * requested during the load are answered. Every element event lands in `events`, after `onEvent`
 * has had its say. Input helpers post messages and pump until they are dispatched. Capture helpers
 * copy pixels into a DIB read back as 0x00RRGGBB, and Pixel indexes them with the width kept at
 * creation.
 */
#include "html_engine/tests/win32/hosted_page.h"

#include "common/win_handles.h"
#include "tests/support/waits.h"

#include <windowsx.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace html_engine_gui_test {
namespace {

const wchar_t kHostClass[] = L"HtmlEngineTestHost";

// Registers once per module instance; a later call with another window procedure keeps the first
// one.
void RegisterHostClass(HINSTANCE instance, WNDPROC proc)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    if (GetClassInfoExW(instance, kHostClass, &info))
        return;
    info.style = CS_DBLCLKS;
    info.lpfnWndProc = proc;
    info.hInstance = instance;
    info.lpszClassName = kHostClass;
    RegisterClassExW(&info);
}

// Each UTF-16 unit keeps only its low byte, so only ASCII ids read back unchanged. A null element,
// a failed call or a missing id gives an empty string.
std::string ElementId(HELEMENT element)
{
    const wchar_t* id = nullptr;
    if (!element || EngineGetAttribute(element, "id", &id) != ENGINE_OK || !id)
        return {};
    std::string out;
    for (const wchar_t* c = id; *c; ++c)
        out += char(*c);
    return out;
}

// Takes a reference on the element it is handed and stores it where `tag` points; Select passes
// that reference on to its caller.
BOOL CALLBACK CollectFirst(HELEMENT element, LPVOID tag)
{
    EngineElementAddRef(element);
    *static_cast<HELEMENT*>(tag) = element;
    return TRUE;
}

}  // namespace

// Without VELK_TEST_DATA the fixed folder is used; either way "\pages" is appended.
std::wstring PagesFolder()
{
    wchar_t data[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VELK_TEST_DATA", data, MAX_PATH))
        lstrcpyW(data, L"C:\\velk-tests\\data");
    return std::wstring(data) + L"\\pages";
}

// Reads in 64 KiB chunks until ReadFile fails or reads nothing. A file that cannot be opened gives
// an empty string, which Notification reports as not found.
std::string ReadFileBytes(const std::wstring& path)
{
    const Common::UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

HostedPage::HostedPage(const std::wstring& page, HWND parent)
{
    Create(ReadFileBytes(PagesFolder() + L"\\" + page), 0, 0, parent, true);
}

HostedPage::HostedPage(const std::string& html, int width, int height, HWND parent)
{
    Create(html, width, height, parent, false);
}

HostedPage::HostedPage(const std::string& html, int width, int height, NotifyHook notify) : m_notify(std::move(notify))
{
    Create(html, width, height, nullptr, false);
}

void HostedPage::Create(const std::string& html, int width, int height, HWND parent, bool sizeToContent)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    EngineStart(instance, TRUE);
    RegisterHostClass(instance, &HostedPage::WindowProc);
    const DWORD style = parent ? (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
                               : (WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The 10x10 size is a placeholder; the real size is set once the content has been measured.
    m_window = CreateWindowExW(0, kHostClass, L"test page", style, 0, 0, 10, 10, parent, nullptr, instance, this);
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Both callbacks get `this` as their tag, which is how the static Notification and
    // ElementEvent find the page.
    EngineSetNotificationCallback(m_window, &HostedPage::Notification, this);
    EngineAttachEventHandler(m_window, &HostedPage::ElementEvent, this, ENGINE_HANDLE_ALL);
    EngineLoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()), L"/");
    if (sizeToContent)
    {
        // The height is measured at the minimum width, so wrapped text counts toward it.
        width = EngineMinContentWidth(m_window);
        height = EngineMinContentHeight(m_window, UINT(width));
    }
    // Kept as Pixel's row stride. Neither style has a frame, so this is also the client width that
    // Capture returns.
    m_width = width;
    // A top-level page sits at (20, 20) on the screen, a child page at its parent's origin.
    SetWindowPos(m_window, nullptr, parent ? 0 : 20, parent ? 0 : 20, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    EngineUpdateWindow(m_window);
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
    UpdateWindow(m_window);
    // Pumps so the first paint and the events of the load are done before the constructor returns.
    Pump();
}

HostedPage::~HostedPage()
{
    // References from Find are released before the window goes.
    for (HELEMENT e : m_held)
        EngineElementRelease(e);
    // The page may already have closed its own window, for instance from a click handler.
    if (!Destroyed())
        DestroyWindow(m_window);
    Pump();
}

LRESULT CALLBACK HostedPage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    // The engine sees every message first; only what it leaves unhandled gets the hit test or
    // DefWindowProc.
    const LRESULT result = EngineWindowProc(window, message, wParam, lParam, &handled);
    if (handled)
        return result;
    if (message == WM_NCHITTEST)
    {
        // What a window strategy does: a press on a caption-area element drags the window.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &at);
        HELEMENT element = nullptr, found = nullptr;
        LRESULT hit = HTCLIENT;
        // Both element references are released on every path; the answer stays HTCLIENT unless a
        // caption-area match is found.
        if (EngineElementAtPoint(window, at.x, at.y, &element) == ENGINE_OK && element)
        {
            if (EngineMatchSelector(element, "[caption-area]", 1, &found) == ENGINE_OK && found)
            {
                hit = HTCAPTION;
                EngineElementRelease(found);
            }
            EngineElementRelease(element);
        }
        return hit;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK HostedPage::Notification(UINT, WPARAM, LPARAM record, LPVOID tag)
{
    auto* header = reinterpret_cast<NMHDR*>(record);
    auto* page = static_cast<HostedPage*>(tag);
    // Other notifications go to the hook if one was given, otherwise they are answered with 0.
    if (header->code != ENGINE_LOAD_DATA)
        return page->m_notify ? page->m_notify(header) : 0;
    auto* load = reinterpret_cast<EngineLoadDataRecord*>(record);
    // Slashes become backslashes under the pages folder, so "/styles/popup.css" reads
    // "...\pages\styles\popup.css".
    std::wstring path = PagesFolder();
    for (const wchar_t* c = load->uri; *c; ++c)
        path += (*c == L'/') ? L'\\' : *c;
    const std::string bytes = ReadFileBytes(path);
    // The engine is told even when the file is missing (empty data); the return value is 1 only
    // when bytes were found.
    EngineDataReady(header->hwndFrom, load->uri, reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size()));
    return bytes.empty() ? 0 : 1;
}

BOOL CALLBACK HostedPage::ElementEvent(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters)
{
    auto* page = static_cast<HostedPage*>(tag);
    BOOL handled = FALSE;
    // The handler's answer is returned, but the event is recorded whether it handled it or not.
    if (page->onEvent)
        handled = page->onEvent(element, group, parameters);
    // `command` is the first UINT of the parameter block; `value` stays 0 except for behaviour
    // events.
    ReceivedEvent event{group, parameters ? *static_cast<UINT*>(parameters) : 0u, element, ElementId(element), 0};
    if (group == ENGINE_HANDLE_BEHAVIOR_EVENT)
    {
        auto* behaviour = static_cast<EngineBehaviorEventParams*>(parameters);
        // The low 32 bits are read as signed, so 0xFFFFFFFF becomes -1.
        event.value = int(int32_t(behaviour->data.data & 0xFFFFFFFFu));
    }
    page->events.push_back(event);
    return handled;
}

std::vector<ReceivedEvent> HostedPage::Behaviour(UINT command) const
{
    std::vector<ReceivedEvent> out;
    for (const ReceivedEvent& e : events)
    {
        if (e.group == ENGINE_HANDLE_BEHAVIOR_EVENT && e.command == command)
            out.push_back(e);
    }
    return out;
}

// Each call holds its own reference, so finding the same element twice keeps two references, and
// the destructor releases both.
HELEMENT HostedPage::Find(const char* selector)
{
    HELEMENT found = Select(selector);
    if (found)
        m_held.push_back(found);
    return found;
}

HELEMENT HostedPage::Select(const char* selector)
{
    HELEMENT root = nullptr, found = nullptr;
    if (EngineRootElement(m_window, &root) != ENGINE_OK || !root)
        return nullptr;
    // `found` stays null when nothing matches.
    EngineSelectElements(root, selector, &CollectFirst, &found);
    EngineElementRelease(root);
    return found;
}

RECT HostedPage::Rect(const char* selector)
{
    RECT r{};
    // A selector that matches nothing gives an all-zero rectangle.
    if (HELEMENT e = Find(selector))
        EngineGetElementLocation(e, &r);
    return r;
}

POINT HostedPage::Centre(const char* selector)
{
    const RECT r = Rect(selector);
    // Integer halves round down: left 10 and right 111 give x 60.
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void HostedPage::Pump()
{
    TestSupport::PumpMessages();
}

void HostedPage::MoveTo(POINT at)
{
    // Posted rather than sent, so the engine handles it in normal message order; the pump runs it
    // and anything it triggers.
    PostMessageW(m_window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    Pump();
}

void HostedPage::Press(POINT at)
{
    // The move comes first so the engine has the pointer over the point, with its hover, before
    // the press.
    PostMessageW(m_window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessageW(m_window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    Pump();
}

void HostedPage::Release(POINT at)
{
    PostMessageW(m_window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
}

void HostedPage::Click(POINT at)
{
    Press(at);
    // The press may close the window, for instance a button that closes the page; then no release
    // is posted.
    if (!Destroyed())
        Release(at);
}

void HostedPage::Wheel(POINT at, int notches)
{
    POINT screen = at;
    ClientToScreen(m_window, &screen);
    // WM_MOUSEWHEEL carries screen coordinates and a signed delta in the high word: -1 notch gives
    // -120, stored as 0xFF88.
    PostMessageW(m_window, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(notches * WHEEL_DELTA))),
                 MAKELPARAM(screen.x, screen.y));
    Pump();
}

void HostedPage::Key(UINT key)
{
    // An lParam of 1 is a repeat count of 1 with the key not held before.
    PostMessageW(m_window, WM_KEYDOWN, key, 1);
    Pump();
}

std::vector<uint32_t> HostedPage::Grab(HDC source, int x, int y, int w, int h)
{
    // The negative height makes the DIB top-down, so index y * w + x is row y from the top.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const Common::GdiObject<HBITMAP> bitmap(CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const Common::MemoryDc memory(source);
    const Common::SelectGuard select(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, w, h, source, x, y, SRCCOPY);
    // Flushes so the BitBlt has written the bits before they are read; the mask then drops the
    // unused top byte.
    GdiFlush();
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<const uint32_t*>(bits)[i] & 0x00FFFFFFu;
    return pixels;
}

std::vector<uint32_t> HostedPage::Capture(int* width, int* height)
{
    // Forces a synchronous repaint, then pumps, so the captured pixels show the current state.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    RECT client;
    GetClientRect(m_window, &client);
    const Common::WindowDc dc(m_window);
    std::vector<uint32_t> pixels = Grab(dc.Get(), 0, 0, client.right, client.bottom);
    if (width)
        *width = client.right;
    if (height)
        *height = client.bottom;
    return pixels;
}

std::vector<uint32_t> HostedPage::CaptureScreen(int* width, int* height)
{
    Pump();
    RECT area;
    GetWindowRect(m_window, &area);
    // Reads the screen over the window's rectangle, so anything drawn over it, such as an open
    // list, is included. Unlike Capture, both out parameters must be given.
    const Common::WindowDc screen(nullptr);
    std::vector<uint32_t> pixels =
        Grab(screen.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top);
    *width = area.right - area.left;
    *height = area.bottom - area.top;
    return pixels;
}

uint32_t HostedPage::Pixel(const std::vector<uint32_t>& pixels, int x, int y) const
{
    // at() throws past the end of the vector, but an x beyond the width silently reads the next
    // row.
    return pixels.at(size_t(y) * size_t(m_width) + size_t(x));
}

void AppendResultLines(HELEMENT list, int count)
{
    std::string html;
    for (int i = 0; i < count; ++i)
        html += "<p class=\"path\">C:\\Program Files\\Velk\\Velk PDF 7\\file-" + std::to_string(i) + ".dll</p>";
    EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()),
                         ENGINE_SIH_APPEND_AFTER_LAST);
}

bool SaveBmp(const std::wstring& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    // Rows are padded to a multiple of 4 bytes: width 21 gives 63 bytes, padded to 64.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + DWORD(stride) * DWORD(height);
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height means bottom-up rows, so row y is written at height - 1 - y.
    info.biHeight = height;  // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string data(size_t(stride) * size_t(height), '\0');
    for (int y = 0; y < height; ++y)
    {
        char* row = &data[size_t(height - 1 - y) * size_t(stride)];
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Stored in BMP byte order: blue, green, red.
            row[x * 3] = char(p & 0xFF);
            row[x * 3 + 1] = char((p >> 8) & 0xFF);
            row[x * 3 + 2] = char((p >> 16) & 0xFF);
        }
    }
    Common::UniqueHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!out)
        return false;
    DWORD written = 0;
    // Stops at the first failed write; the partial file is left on disk.
    const bool ok = WriteFile(out.Get(), &file, sizeof(file), &written, nullptr) &&
                    WriteFile(out.Get(), &info, sizeof(info), &written, nullptr) &&
                    WriteFile(out.Get(), data.data(), DWORD(data.size()), &written, nullptr);
    return ok;
}

}  // namespace html_engine_gui_test
