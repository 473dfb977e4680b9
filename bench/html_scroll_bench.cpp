// Repaint of the main page's results list with 200 and with 20,000 result lines, in two windows at the
// same place, the one measured raised first, measured in turns:
//   html_scroll_bench.exe scroll   one wheel step (scroll offset changed, the list's area invalidated)
//                                  and the synchronous repaint; four steps down, four up per turn
//   html_scroll_bench.exe hover    the pointer moving from line to line of the list and out of it and
//                                  back (hover states changed, restyled, repainted)
// Painting, hit testing and restyling only what is visible makes both sizes cost the same. Runs under
// Wine with a display (Xvfb) and reads the pages from %VELK_TEST_DATA%\pages. Prints the figures; the
// last line is "scroll repaint 20k/200 ratio: X" or "list hover repaint 20k/200 ratio: X", the median
// of the turns' ratios.
#include "bench/bench_clock.h"
#include "bench/paired_ratio.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace html_engine_gui_test;

namespace {

const int kRounds = 61;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The main page in a window, its list holding `lines` result lines.
class ListPage
{
public:
    explicit ListPage(int lines) : m_page(L"removal-tool-dialog.htm")
    {
        std::string html;
        html.reserve(size_t(lines) * 80);
        for (int i = 0; i < lines; ++i)
            html += "<p class=\"path\">C:\\Program Files\\Velk\\Velk PDF 7\\plugins\\component-" + std::to_string(i) +
                    ".dll</p>";
        EngineSetElementHtml(m_page.Find(".remove-list"), reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()),
                             ENGINE_SIH_APPEND_AFTER_LAST);
        EngineUpdateWindow(m_page.Hwnd());
        HostedPage::Pump();
        m_list = m_page.Rect(".remove-list");
        m_heading = m_page.Centre("h2");
    }

    // Milliseconds per wheel step: four notches down, four up.
    double ScrollTurn()
    {
        Raise();
        POINT at{(m_list.left + m_list.right) / 2, (m_list.top + m_list.bottom) / 2};
        ClientToScreen(m_page.Hwnd(), &at);
        const double start = Now();
        for (int i = 0; i < 8; ++i)
        {
            const short delta = short((i < 4 ? -1 : 1) * WHEEL_DELTA);
            SendMessageW(m_page.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(delta)), MAKELPARAM(at.x, at.y));
            UpdateWindow(m_page.Hwnd());
            GdiFlush();
        }
        return (Now() - start) / 8;
    }

    // Milliseconds per pointer move: onto a line, onto another line, out of the list onto the heading,
    // twice over.
    double HoverTurn()
    {
        const POINT lineA{m_list.left + 40, m_list.top + 8};
        const POINT lineB{m_list.left + 60, m_list.top + 70};
        const POINT path[] = {lineA, lineB, m_heading, lineA, lineB, m_heading};
        Raise();
        const double start = Now();
        for (const POINT& to : path)
        {
            SendMessageW(m_page.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
            UpdateWindow(m_page.Hwnd());
            GdiFlush();
        }
        return (Now() - start) / 6;
    }

private:
    // On top of the other window and fully painted, so that every measured repaint paints its whole area.
    void Raise()
    {
        SetWindowPos(m_page.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        UpdateWindow(m_page.Hwnd());
        HostedPage::Pump();
    }

    HostedPage m_page;
    RECT m_list{};
    POINT m_heading{};
};

}  // namespace

int main(int argc, char** argv)
{
    const bool hover = argc > 1 && std::strcmp(argv[1], "hover") == 0;
    ListPage small(200);
    ListPage large(20000);

    auto turn = [hover](ListPage& page) { return hover ? page.HoverTurn() : page.ScrollTurn(); };
    for (int i = 0; i < 3; ++i)
    {  // warm-up: fonts, images, code paths
        turn(small);
        turn(large);
    }
    const PairedRatio ratio = MeasureInTurns(
        kRounds, [&] { return turn(small); }, [&] { return turn(large); });
    const char* what = hover ? "hover change" : "scroll step";
    std::printf("%d turns of %d %ss each, 200 and 20,000 lines in turns\n", kRounds, hover ? 6 : 8, what);
    std::printf("  200 lines: %s repaint median %.3f ms (min %.3f, max %.3f)\n", what, Median(ratio.a),
                *std::min_element(ratio.a.begin(), ratio.a.end()), *std::max_element(ratio.a.begin(), ratio.a.end()));
    std::printf("20000 lines: %s repaint median %.3f ms (min %.3f, max %.3f)\n", what, Median(ratio.b),
                *std::min_element(ratio.b.begin(), ratio.b.end()), *std::max_element(ratio.b.begin(), ratio.b.end()));
    std::printf("%s repaint 20k/200 ratio: %.2f\n", hover ? "list hover" : "scroll", ratio.median);
    return 0;
}
