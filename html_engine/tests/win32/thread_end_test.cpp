// Threads that lay out and paint pages and end: each one's per-thread state of the engine (its measuring
// device context) is released while its memory is valid, so that the heap stays whole under the thread
// that allocates and frees beside them, and no device context is left behind (state released on freed
// memory would read the heap checks' fill instead of its handle: CMakeLists.txt).
#include "html_engine/tests/win32/hosted_page.h"
#include "tests/support/allocating_thread.h"
#include "tests/support/gdi_objects.h"

#include <gtest/gtest.h>

#include <thread>

using namespace html_engine_gui_test;

namespace {

// Text in three fonts and sizes, so that each thread measures with more than one font.
const char kTextPage[] = "<html><head><style>"
                         "body { margin: 4px; font-family: Tahoma; font-size: 13px; }"
                         "h1 { font-size: 24px; font-weight: bold; }"
                         "em { font-style: italic; font-size: 15px; }"
                         "</style></head><body><h1>Velk PDF Removal Tool</h1>"
                         "<p>Found 12 files in C:\\Program Files\\Velk\\Velk PDF 7 and <em>3 registry keys</em>.</p>"
                         "</body></html>";

TEST(ThreadEnd, DozensOfThreadsLayOutPaintAndEndBesideAThreadThatAllocates)
{
    EngineStart(GetModuleHandleW(nullptr), TRUE);
    const int dcsBefore = TestSupport::LiveGdiObjects(OBJ_MEMDC);
    const int kThreads = 50;
    int laidOut = 0;
    {
        TestSupport::AllocatingThread allocating;
        for (int i = 0; i < kThreads; ++i)
        {
            int width = 0;
            std::thread page([&width] {
                HostedPage hosted(kTextPage, 420, 120);
                width = EngineMinContentWidth(hosted.Hwnd());
            });
            page.join();
            if (width > 0)
                ++laidOut;
        }
        EXPECT_GT(allocating.Bursts(), 0u);
    }
    EXPECT_EQ(kThreads, laidOut);
    // Each thread's measuring device context went with it.
    EXPECT_EQ(dcsBefore, TestSupport::LiveGdiObjects(OBJ_MEMDC));
}

}  // namespace
