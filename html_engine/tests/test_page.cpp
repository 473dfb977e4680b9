/*
 * Runs a page for the tests on a made-up window handle. Load installs OnNotify as the engine's
 * notification callback, and each ENGINE_LOAD_DATA request is recorded and answered at once from
 * the files map through EngineDataReady. Element handles from Root, FindAll and Find are kept in
 * m_held and released when the page is destroyed, along with the window's engine state. Text, Html
 * and Style collect their strings into a local wstring through ReceiveText.
 */
#include "html_engine/tests/test_page.h"

#include "html_engine/src/api/window_state.h"

namespace html_engine_test {

namespace {

// The tag is the std::wstring to fill, and assign copies exactly length characters.
void CALLBACK ReceiveText(const wchar_t* text, UINT length, LPVOID tag)
{
    static_cast<std::wstring*>(tag)->assign(text, length);
}

// Adds a reference to each match so the handle stays valid after the enumeration. Returning FALSE
// lets the enumeration go on, so FindAll gets every match.
BOOL CALLBACK CollectOne(HELEMENT e, LPVOID tag)
{
    auto* list = static_cast<std::vector<HELEMENT>*>(tag);
    EngineElementAddRef(e);
    list->push_back(e);
    return FALSE;
}

}  // namespace

// A static counter gives each page its own distinct handle value.
HWND TestPage::NextWindow()
{
    static uintptr_t next = 0x10000;
    next += 0x10;
    return reinterpret_cast<HWND>(next);
}

TestPage::~TestPage()
{
    // The held references are released before the window's state is removed.
    for (HELEMENT e : m_held)
        EngineElementRelease(e);
    html_engine::RemoveWindowState(m_window);
}

LRESULT CALLBACK TestPage::OnNotify(UINT, WPARAM, LPARAM record, LPVOID tag)
{
    auto* page = static_cast<TestPage*>(tag);
    auto* header = reinterpret_cast<NMHDR*>(record);
    if (header->code != ENGINE_LOAD_DATA)
        return 0;
    auto* load = reinterpret_cast<EngineLoadDataRecord*>(record);
    // Every request is recorded, whether its file exists or not.
    page->requests.push_back({load->uri, load->dataType});
    auto it = page->files.find(load->uri);
    if (it == page->files.end())
    {
        // A missing file is still answered, with no data and zero length.
        EngineDataReady(page->m_window, load->uri, nullptr, 0);
        return 0;
    }
    EngineDataReady(page->m_window, load->uri, reinterpret_cast<const BYTE*>(it->second.data()),
                    static_cast<UINT>(it->second.size()));
    return 1;
}

void TestPage::Load(const std::string& html, const wchar_t* base)
{
    // The callback must be in place first, because the engine asks for linked files while it
    // loads.
    EngineSetNotificationCallback(m_window, &TestPage::OnNotify, this);
    EngineLoadHtml(m_window, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size()), base);
}

HELEMENT TestPage::Hold(HELEMENT e)
{
    if (e)
        m_held.push_back(e);
    return e;
}

HELEMENT TestPage::Root()
{
    HELEMENT root = nullptr;
    EngineRootElement(m_window, &root);
    return Hold(root);
}

std::vector<HELEMENT> TestPage::FindAll(const char* selector)
{
    std::vector<HELEMENT> list;
    HELEMENT root = Root();
    if (root)
        EngineSelectElements(root, selector, &CollectOne, &list);
    for (HELEMENT e : list)
        Hold(e);
    return list;
}

HELEMENT TestPage::Find(const char* selector)
{
    auto all = FindAll(selector);
    // Only the first match is returned; the others stay held until the page is destroyed.
    return all.empty() ? nullptr : all.front();
}

std::wstring TestPage::Text(HELEMENT e)
{
    std::wstring text;
    EngineGetElementText(e, &ReceiveText, &text);
    return text;
}

std::wstring TestPage::Html(HELEMENT e, bool outer)
{
    std::wstring text;
    EngineGetElementHtml(e, outer ? TRUE : FALSE, &ReceiveText, &text);
    return text;
}

std::wstring TestPage::Style(HELEMENT e, const char* name)
{
    std::wstring text;
    EngineGetStyle(e, name, &ReceiveText, &text);
    return text;
}

RECT TestPage::Location(HELEMENT e)
{
    RECT r{};
    EngineGetElementLocation(e, &r);
    return r;
}

}  // namespace html_engine_test
