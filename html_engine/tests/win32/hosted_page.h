// Test helper: a real window that shows a page through the engine, with its style sheets, images and
// fonts read from the pages folder of the test data (%VELK_TEST_DATA%\pages), the element events it
// received, mouse input posted to it, and its pixels read back from the screen.
#pragma once

#include "html_engine/engine.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace html_engine_gui_test {

std::wstring PagesFolder();
std::string ReadFileBytes(const std::wstring& path);

struct ReceivedEvent
{
    UINT group;
    UINT command;
    HELEMENT element;
    std::string id;  // the element's id attribute, for reading tests
    int value;       // behaviour events: the value the event carried (data field)
};

class HostedPage
{
public:
    // A top-level pop-up window (or a child of `parent`) showing the page file, sized to its content.
    explicit HostedPage(const std::wstring& page, HWND parent = nullptr);
    // The same with the page's HTML given in memory (its links still read from the pages folder).
    HostedPage(const std::string& html, int width, int height, HWND parent = nullptr);
    // The same, with every notification but load data handed to `notify` from the page's load on.
    typedef std::function<LRESULT(NMHDR* record)> NotifyHook;
    HostedPage(const std::string& html, int width, int height, NotifyHook notify);
    ~HostedPage();
    HostedPage(const HostedPage&) = delete;
    HostedPage& operator=(const HostedPage&) = delete;

    HWND Hwnd() const { return m_window; }
    bool Destroyed() const { return m_window == nullptr || !IsWindow(m_window); }

    std::vector<ReceivedEvent> events;
    // Runs before the event is recorded; answer TRUE to mark it handled.
    std::function<BOOL(HELEMENT, UINT group, void* parameters)> onEvent;
    std::vector<ReceivedEvent> Behaviour(UINT command) const;

    HELEMENT Find(const char* selector);    // one reference, released by the page
    HELEMENT Select(const char* selector);  // one reference, released by the caller
    RECT Rect(const char* selector);        // client coordinates
    POINT Centre(const char* selector);

    // Posts the messages and dispatches them (and whatever they cause) before returning.
    void MoveTo(POINT at);
    void Press(POINT at);
    void Release(POINT at);
    void Click(POINT at);
    void Wheel(POINT at, int notches);
    void Key(UINT key);
    static void Pump();

    // The window's pixels as shown on the screen (0x00RRGGBB), after painting it.
    std::vector<uint32_t> Capture(int* width = nullptr, int* height = nullptr);
    uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y) const;
    // The screen over the window's area (pop-ups such as an open drop-down list included).
    std::vector<uint32_t> CaptureScreen(int* width, int* height);

private:
    static std::vector<uint32_t> Grab(HDC source, int x, int y, int w, int h);
    void Create(const std::string& html, int width, int height, HWND parent, bool sizeToContent);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Notification(UINT message, WPARAM id, LPARAM record, LPVOID tag);
    static BOOL CALLBACK ElementEvent(LPVOID tag, HELEMENT element, UINT group, LPVOID parameters);

    HWND m_window = nullptr;
    NotifyHook m_notify;
    int m_width = 0;
    std::vector<HELEMENT> m_held;
};

// Appends `count` lines of found files to a results list (the main page's .remove-list).
void AppendResultLines(HELEMENT list, int count);

// Saves 0x00RRGGBB pixels as a 24-bit BMP file.
bool SaveBmp(const std::wstring& path, const std::vector<uint32_t>& pixels, int width, int height);

}  // namespace html_engine_gui_test
