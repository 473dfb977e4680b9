// Shows each page in a window and saves what the screen shows as a BMP per page:
//   html_engine_screenshot.exe <output folder>
// The main page is also saved with result lines (scroll bar) and the error pop-up with a message.
#include "html_engine/tests/win32/hosted_page.h"

#include <cstdio>
#include <string>

using namespace html_engine_gui_test;

namespace {

// Captures the page window, writes folder\name.bmp, and prints the size with saved or FAILED so
// that each page's outcome appears in the output.
bool Save(HostedPage& page, const std::wstring& folder, const wchar_t* name)
{
    int w = 0, h = 0;
    const auto pixels = page.Capture(&w, &h);
    const std::wstring path = folder + L"\\" + name + L".bmp";
    const bool ok = SaveBmp(path, pixels, w, h);
    std::printf("%ls: %dx%d %s\n", name, w, h, ok ? "saved" : "FAILED");
    return ok;
}

// The HTML is passed as bytes with an explicit length. Updating and pumping afterwards makes the
// next capture show the new content.
void SetHtml(HostedPage& page, const char* selector, const std::string& html, UINT position)
{
    EngineSetElementHtml(page.Find(selector), reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()), position);
    EngineUpdateWindow(page.Hwnd());
    HostedPage::Pump();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Without an argument the images go to the current folder. CreateDirectoryW's result is not
    // checked, so an existing folder is fine.
    const std::wstring folder = argc > 1 ? argv[1] : L".";
    CreateDirectoryW(folder.c_str(), nullptr);
    // &= keeps going after a failure, so every page is still saved, while any single failure makes
    // the exit code 1.
    bool ok = true;
    {
        HostedPage page(L"removal-tool-dialog.htm");
        ok &= Save(page, folder, L"removal-tool-dialog");
        std::string lines =
            "<p><span>Velk PDF 7 found:</span><span>product code:</span>{6F1C2A34-8B1D-4E55-9A70-0C1D2E3F4A5B} "
            "<span>version</span> 7.0.1234.0</p><p>Files and folders found:</p>";
        // Forty long path lines make the results list overflow, which is what brings up its scroll
        // bar.
        for (int i = 0; i < 40; ++i)
            lines += "<p class=\"path\">C:\\Program Files\\Velk\\Velk PDF 7\\plugins\\a-rather-long-folder-name-"
                     "to-show-the-ellipsis-at-the-end-of-the-line\\component-" +
                     std::to_string(i) + ".dll</p>";
        SetHtml(page, ".remove-list", lines, ENGINE_SIH_APPEND_AFTER_LAST);
        // Hovering over #find-reference lets the capture show that button's hover colours.
        page.MoveTo(page.Centre("#find-reference"));
        ok &= Save(page, folder, L"removal-tool-dialog-results");
    }
    {
        // The drop-down list open, the pointer on its second row: the screen under the window.
        HostedPage page(L"removal-tool-dialog.htm");
        page.Click(page.Centre("#product"));
        // If the list did not open, the screen is captured without moving the pointer.
        if (HWND list = FindWindowW(L"HtmlEngine::DropDownList", nullptr))
        {
            RECT rows;
            GetClientRect(list, &rows);
            PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(10, rows.bottom / 2));
            HostedPage::Pump();
        }
        int w = 0, h = 0;
        // The open list is a separate window outside the page, so the capture is taken from the
        // screen rather than from the page.
        const auto pixels = page.CaptureScreen(&w, &h);
        const bool saved = SaveBmp(folder + L"\\removal-tool-dialog-list-open.bmp", pixels, w, h);
        std::printf("removal-tool-dialog-list-open: %dx%d %s\n", w, h, saved ? "saved" : "FAILED");
        ok &= saved;
    }
    {
        HostedPage page(L"popup-exit.htm");
        ok &= Save(page, folder, L"popup-exit");
    }
    {
        HostedPage page(L"popup-common-error.htm");
        // REPLACE_CONTENT swaps in the message in place of the element's current content.
        SetHtml(page, "#message", "Fatal error during installation.<br>Code: 1603", ENGINE_SIH_REPLACE_CONTENT);
        ok &= Save(page, folder, L"popup-common-error");
    }
    return ok ? 0 : 1;
}
