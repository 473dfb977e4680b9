// Appending result lines to the main page's results list, then laying the page out once: 2,000 and
// 20,000 lines `<p class="path">...</p>`, as one fragment (as the main window writes them) and one line
// per fragment. Prints the times; the last line is "append+layout 20k/2k ratio: X" for the one-fragment
// case (linear growth gives about 10).
#include "bench/bench_clock.h"
#include "html_engine/engine.h"
#include "html_engine/src/api/window_state.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The page folder: VELK_TEST_DATA, or a fixed default, with "\pages" appended; set once in main.
std::wstring g_pages;

std::string ReadFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Answers the engine's requests for files the page links. The uri is appended to g_pages with
// slashes turned into backslashes, so "/css/a.css" is read from g_pages + "\css\a.css". A file
// that cannot be read is still reported with zero bytes, and 0 is returned.
LRESULT CALLBACK OnNotify(UINT, WPARAM, LPARAM record, LPVOID)
{
    auto* header = reinterpret_cast<NMHDR*>(record);
    if (header->code != ENGINE_LOAD_DATA)
        return 0;
    auto* load = reinterpret_cast<EngineLoadDataRecord*>(record);
    std::wstring path = g_pages + load->uri;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    std::string data = ReadFile(path);
    EngineDataReady(header->hwndFrom, load->uri, reinterpret_cast<const BYTE*>(data.data()), UINT(data.size()));
    return data.empty() ? 0 : 1;
}

// i % 500 spreads the lines over 500 folders; i = 1234 gives folder234\file01234.dll, a line of
// about 90 bytes.
std::string Line(int i)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "<p class=\"path\">C:\\Program Files\\Velk\\Velk PDF 7\\plugins\\folder%03d\\file%05d.dll</p>",
                  i % 500, i);
    return buf;
}

struct Times
{
    double append = 0, layout = 0;
    double Total() const { return append + layout; }
};

// Returns TRUE, where a collector that keeps every match returns FALSE, so only the first match is
// taken; the reference added here is released by Run.
BOOL CALLBACK TakeFirst(HELEMENT e, LPVOID tag)
{
    EngineElementAddRef(e);
    *static_cast<HELEMENT*>(tag) = e;
    return TRUE;
}

HELEMENT LoadMainPage(HWND window)
{
    std::string page = ReadFile(g_pages + L"\\removal-tool-dialog.htm");
    // The callback is set before the load so that the files the page links are answered during it.
    EngineSetNotificationCallback(window, &OnNotify, nullptr);
    EngineLoadHtml(window, reinterpret_cast<const BYTE*>(page.data()), UINT(page.size()), L"/");
    HELEMENT root = nullptr, list = nullptr;
    EngineRootElement(window, &root);
    EngineSelectElements(root, ".remove-list", &TakeFirst, &list);
    EngineElementRelease(root);
    // The window's size, and a first layout as the window shows it.
    auto state = html_engine::FindWindowState(window);
    // The size of the main window, so lines wrap and lay out as they do in the tool.
    state->document->SetViewport(882, 581);
    state->document->EnsureLayout();
    return list;
}

Times Run(int lines, bool oneFragment)
{
    // The same handle value serves every run; RemoveWindowState at the end drops its state, so
    // each run starts from a freshly loaded page.
    HWND window = reinterpret_cast<HWND>(uintptr_t(0x7000));
    HELEMENT list = LoadMainPage(window);
    if (!list)
    {
        std::printf("the main page has no .remove-list (pages at %ls)\n", g_pages.c_str());
        std::exit(1);
    }
    Times t;
    if (oneFragment)
    {
        std::string fragment;
        // About 90 bytes per line, so building the fragment does not reallocate as it grows.
        fragment.reserve(size_t(lines) * 90);
        for (int i = 0; i < lines; ++i)
            fragment += Line(i);
        // Only the engine call is timed; building the fragment happened before.
        double start = Now();
        EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(fragment.data()), UINT(fragment.size()),
                             ENGINE_SIH_APPEND_AFTER_LAST);
        t.append = Now() - start;
    }
    else
    {
        double start = Now();
        for (int i = 0; i < lines; ++i)
        {
            std::string line = Line(i);
            EngineSetElementHtml(list, reinterpret_cast<const BYTE*>(line.data()), UINT(line.size()),
                                 ENGINE_SIH_APPEND_AFTER_LAST);
        }
        t.append = Now() - start;
    }
    double start = Now();
    // Layout is timed on its own, after all the appends, so a cost that layout hides shows here.
    html_engine::FindWindowState(window)->document->EnsureLayout();
    t.layout = Now() - start;
    EngineElementRelease(list);
    html_engine::RemoveWindowState(window);
    return t;
}

// The best of five rounds, the two sizes taking turns, so that load from other programs on the machine
// weighs on both alike.
void Best(bool oneFragment, Times& small, Times& large)
{
    for (int round = 0; round < 5; ++round)
    {
        Times s = Run(2000, oneFragment);
        Times l = Run(20000, oneFragment);
        // Round 0 seeds both bests; after that, a round replaces a best only with a lower total.
        if (round == 0 || s.Total() < small.Total())
            small = s;
        if (round == 0 || l.Total() < large.Total())
            large = l;
    }
}

}  // namespace

int main()
{
    const char* data = std::getenv("VELK_TEST_DATA");
    std::string root = data ? data : "C:\\velk-tests\\data";
    g_pages = std::wstring(root.begin(), root.end()) + L"\\pages";
    EngineStart(GetModuleHandleW(nullptr), TRUE);   // real GDI text metrics

    double ratios[2] = {0, 0};
    for (int mode = 0; mode < 2; ++mode)
    {
        bool oneFragment = mode == 0;
        Times small, large;
        Best(oneFragment, small, large);
        const char* name = oneFragment ? "one fragment" : "one line per fragment";
        std::printf("%s, 2,000 lines: append %.1f ms, layout %.1f ms, total %.1f ms\n", name, small.append, small.layout,
                    small.Total());
        std::printf("%s, 20,000 lines: append %.1f ms, layout %.1f ms, total %.1f ms\n", name, large.append,
                    large.layout, large.Total());
        // The floor of 0.001 ms keeps a zero small total from dividing by zero.
        ratios[mode] = large.Total() / std::max(small.Total(), 0.001);
    }
    std::printf("one line per fragment: append+layout 20k/2k ratio: %.2f\n", ratios[1]);
    // The one-fragment ratio is printed last, so the final line is the figure described above.
    std::printf("append+layout 20k/2k ratio: %.2f\n", ratios[0]);
    EngineStop(GetModuleHandleW(nullptr));
    return 0;
}
