// Scroll repaint of the main page's results list with 200 and with 20,000 result lines: one wheel step
// (scroll offset changed, the list's area invalidated) followed by the synchronous repaint. Painting only
// what is visible makes both cost the same. Runs under Wine with a display (Xvfb):
//   html_scroll_bench.exe        (reads the pages from %VELK_TEST_DATA%\pages)
// Prints the figures; the last line is "scroll repaint 20k/200 ratio: X".
#include "bench/bench_clock.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace html_engine_gui_test;

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median milliseconds of one scroll step and its repaint; also prints the cost of a hover change (the
// pointer moving from one button to the other, both repainted).
double ScrollStep(int lines)
{
    HostedPage page(L"removal-tool-dialog.htm");
    std::string html;
    html.reserve(size_t(lines) * 80);
    for (int i = 0; i < lines; ++i)
        html += "<p class=\"path\">C:\\Program Files\\Velk\\Velk PDF 7\\plugins\\component-" + std::to_string(i) +
                ".dll</p>";
    const double appendStart = Now();
    EngineSetElementHtml(page.Find(".remove-list"), reinterpret_cast<const BYTE*>(html.data()), UINT(html.size()),
                         ENGINE_SIH_APPEND_AFTER_LAST);
    EngineUpdateWindow(page.Hwnd());
    const double appendEnd = Now();
    HostedPage::Pump();

    POINT at = page.Centre(".remove-list");
    ClientToScreen(page.Hwnd(), &at);
    std::vector<double> steps;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 40; ++i) {
            const short delta = short((i < 20 ? -1 : 1) * WHEEL_DELTA);
            const double start = Now();
            SendMessageW(page.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(delta)), MAKELPARAM(at.x, at.y));
            UpdateWindow(page.Hwnd());
            GdiFlush();
            steps.push_back(Now() - start);
        }
    }
    std::vector<double> hovers;
    const POINT buttons[2] = {page.Centre("#find-reference"), page.Centre("#remove-all")};
    for (int i = 0; i < 10; ++i) {
        const POINT to = buttons[i % 2];
        const double start = Now();
        SendMessageW(page.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        UpdateWindow(page.Hwnd());
        GdiFlush();
        hovers.push_back(Now() - start);
    }
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    std::printf("%6d lines: hover change repaint median %.3f ms\n", lines, Median(hovers));
    std::printf("%6d lines: append+layout+paint %.1f ms, scroll step repaint median %.3f ms (min %.3f, max %.3f, %zu steps)\n",
                lines, appendEnd - appendStart, median, steps.front(), steps.back(), steps.size());
    return median;
}

}  // namespace

int main()
{
    ScrollStep(200);   // warm-up: fonts, images, code paths
    const double small = ScrollStep(200);
    const double large = ScrollStep(20000);
    std::printf("scroll repaint 20k/200 ratio: %.2f\n", small > 0 ? large / small : 0.0);
    return 0;
}
