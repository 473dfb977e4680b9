// Showing a search's results, from the found lists to the painted page, the way the main window shows
// them (WriteSearchResults: the lines built from their pattern, converted to UTF-8, parsed, styled, laid
// out, then painted), with 2,000 and 20,000 found files, measured in turns. Runs under Wine with a display
// (Xvfb) and reads the pages from %VELK_TEST_DATA%\pages. Prints:
//   "bytes per line: N"         heap bytes in use with 20,000 lines shown (the finder's list included,
//                               the main window's copy given up once shown, as it does) over the idle
//                               page, per line
//   "show 20k results: N ms"    the median time of showing 20,000 lines
//   "show results 20k/2k ratio: X" (last line) the median of the turns' ratios; linear growth gives 10
#include "app/results_list.h"
#include "bench/bench_clock.h"
#include "bench/heap_bytes.h"
#include "bench/paired_ratio.h"
#include "html_engine/tests/win32/hosted_page.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace html_engine_gui_test;

namespace {

const int kRounds = 15;

std::wstring Same(const std::wstring& text)
{
    return text;
}

// What the finder found: files in folders of a product tree.
RemovalTool::FoundFiles FoundFiles(int count)
{
    RemovalTool::FoundFiles files;
    files.reserve(size_t(count));
    wchar_t path[128];
    for (int i = 0; i < count; ++i)
    {
        swprintf(path, 128, L"C:\\Program Files\\Velk\\Velk PDF 7\\plugins\\folder%03d\\file%05d.dll", i % 500, i);
        files.push_back(path);
    }
    return files;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class ResultsPage
{
public:
    ResultsPage() : m_page(L"removal-tool-dialog.htm"), m_list{htmlayout::dom::element(m_page.Find(".remove-list"))} {}

    // Milliseconds from the found lists to the painted page; the main window's copy of the lists is made
    // beforehand (on the search's worker) and given up once shown.
    double Show(const RemovalTool::FoundFiles& found)
    {
        RemovalTool::FoundFiles held = found;
        const double start = Now();
        WriteSearchResults(m_list, {}, held, {}, &Same);
        UpdateWindow(m_page.Hwnd());
        GdiFlush();
        const double elapsed = Now() - start;
        RemovalTool::FoundFiles().swap(held);
        HostedPage::Pump();
        return elapsed;
    }

    void Clear()
    {
        for (const htmlayout::dom::element& item : m_list)
            ClearElementText(item);
        UpdateWindow(m_page.Hwnd());
        HostedPage::Pump();
    }

private:
    HostedPage m_page;
    ElementList m_list;
};

}  // namespace

int main()
{
    ResultsPage page;
    const RemovalTool::FoundFiles small = FoundFiles(2000);

    // Memory: the idle page, then the finder's list of 20,000 files shown.
    page.Show(small);  // warm-up: fonts, images, code paths
    page.Clear();
    const size_t idle = HeapBytesInUse();
    size_t shown = 0;
    {
        const RemovalTool::FoundFiles large = FoundFiles(20000);
        page.Show(large);
        shown = HeapBytesInUse();
        page.Clear();
        const PairedRatio ratio = MeasureInTurns(
            kRounds,
            [&] {
                page.Clear();
                return page.Show(small);
            },
            [&] {
                page.Clear();
                return page.Show(large);
            });
        std::printf("%d turns, 2,000 and 20,000 lines in turns\n", kRounds);
        std::printf("show 2k results: median %.1f ms (min %.1f, max %.1f)\n", Median(ratio.a),
                    *std::min_element(ratio.a.begin(), ratio.a.end()),
                    *std::max_element(ratio.a.begin(), ratio.a.end()));
        std::printf("heap in use: idle page %.1f MB, 20,000 lines shown %.1f MB\n", idle / 1048576.0,
                    shown / 1048576.0);
        std::printf("bytes per line: %.0f\n", (double(shown) - double(idle)) / 20000.0);
        std::printf("show 20k results: %.0f ms\n", Median(ratio.b));
        std::printf("show results 20k/2k ratio: %.2f\n", ratio.median);
    }
    return 0;
}
