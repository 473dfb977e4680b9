// Test helpers: a page loaded into a made-up window handle with resources served from a map, and the
// list of resource requests the engine made.
#pragma once

#include "html_engine/engine.h"

#include <map>
#include <string>
#include <vector>

namespace html_engine_test {

struct Request
{
    std::wstring uri;
    UINT type;
};

class TestPage
{
public:
    explicit TestPage(HWND window = NextWindow()) : m_window(window) {}
    ~TestPage();

    // Resources by absolute URI; a URI that is not here is answered as missing.
    std::map<std::wstring, std::string> files;
    std::vector<Request> requests;

    void Load(const std::string& html, const wchar_t* base = L"/");
    HWND Window() const { return m_window; }

    // First element matching the selector (one reference, released by the page at destruction).
    HELEMENT Find(const char* selector);
    std::vector<HELEMENT> FindAll(const char* selector);
    HELEMENT Root();
    std::wstring Text(HELEMENT e);
    std::wstring Html(HELEMENT e, bool outer = false);
    std::wstring Style(HELEMENT e, const char* name);
    RECT Location(HELEMENT e);
    static HWND NextWindow();

private:
    static LRESULT CALLBACK OnNotify(UINT message, WPARAM id, LPARAM record, LPVOID tag);
    HELEMENT Hold(HELEMENT e);

    HWND m_window;
    std::vector<HELEMENT> m_held;
};

}  // namespace html_engine_test
