// The window-placement file (byte layout, reading, safe replacement), the rule that accepts a saved
// position, and the placement strategy on real windows.
#include "common/win_handles.h"
#include "gui_framework/html_view.h"
#include "gui_framework/placement_archive.h"
#include "gui_framework/placement_file.h"
#include "gui_framework/placement_rule.h"
#include "gui_framework/tests/counting_loop.h"
#include "gui_framework/tests/fake_engine.h"
#include "gui_framework/tests/memory_storage.h"
#include "gui_framework/window_placement_strategy.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace GuiFramework;

namespace {

// Win32 gives RECT no equality, and these tests compare rectangles with EXPECT_TRUE.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle for failure messages only.
std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// ---------------------------------------------------------------------------------------------
// Byte layout

const std::vector<uint8_t> GoldenArchive = {
    0x16, 0x00, 0x00, 0x00,  // signature length 22
    's',  'e',  'r',  'i',  'a',  'l', 'i', 'z', 'a', 't', 'i',  'o',
    'n',  ':',  ':',  'a',  'r',  'c', 'h', 'i', 'v', 'e', 0x08, 0x00,  // library version 8
    0x04, 0x04, 0x04, 0x08,                                             // sizes of int, long, float, double
    0x01, 0x00, 0x00, 0x00,                                             // 1
    0x00, 0x00, 0x00, 0x00, 0x00,                                       // record: not tracked, version 0
    0x00, 0x00, 0x00, 0x00, 0x00,                                       // rectangle: not tracked, version 0
    0x0A, 0x00, 0x00, 0x00,                                             // left 10
    0x1A, 0x00, 0x00, 0x00,                                             // top 26
    0xF6, 0xFF, 0xFF, 0xFF,                                             // right -10
    0x00, 0x01, 0x00, 0x80,                                             // bottom -2147483392
    0x01,                                                               // maximized
};

// Matches the golden archive field by field. 0x80000100 as a 32-bit LONG is 2147483904 -
// 4294967296 = -2147483392, the bottom listed there.
WindowPlacementRecord GoldenRecord()
{
    WindowPlacementRecord record;
    record.normalPosition = {10, 26, -10, static_cast<LONG>(0x80000100u)};
    record.maximized = true;
    return record;
}

TEST(PlacementArchiveTest, GoldenBytes)
{
    EXPECT_EQ(WritePlacementArchive(GoldenRecord()), GoldenArchive);
    WindowPlacementRecord notMaximized = GoldenRecord();
    notMaximized.maximized = false;
    std::vector<uint8_t> bytes = WritePlacementArchive(notMaximized);
    // 4 length bytes + 22 signature + 2 version + 4 sizes + 4 + 5 + 5 + 16 coordinate bytes + 1
    // flag = 63, and only the flag byte differs.
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes.back(), 0x00);
}

TEST(PlacementArchiveTest, ReadsBackExactly)
{
    WindowPlacementRecord record;
    ASSERT_TRUE(ReadPlacementArchive(GoldenArchive.data(), GoldenArchive.size(), record));
    EXPECT_TRUE(record.normalPosition == GoldenRecord().normalPosition) << Describe(record.normalPosition);
    EXPECT_TRUE(record.maximized);

    std::vector<uint8_t> otherFlag = GoldenArchive;
    otherFlag.back() = 2;  // any non-zero byte is true
    WindowPlacementRecord flagged;
    ASSERT_TRUE(ReadPlacementArchive(otherFlag.data(), otherFlag.size(), flagged));
    EXPECT_TRUE(flagged.maximized);
}

// Offsets follow from the table's own layout: 26 is the version after 4 + 22 bytes, 29 the size of
// long, 32 the first byte of the 1, 36 and 37 the record's tracking and version, 41 and 42 the
// rectangle's. Each changed byte makes the read fail before the flag byte, so maximized never
// becomes true.
TEST(PlacementArchiveTest, RejectsForeignHeadersAndClassInformation)
{
    const struct
    {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"signature length", 0, 0x17},   {"signature text", 4, 'S'},
        {"library version 9", 26, 0x09}, {"library version 7", 26, 0x07},
        {"size of long", 29, 0x08},      {"byte order", 32, 0x00},
        {"record tracked", 36, 0x01},    {"record class version 1", 37, 0x01},
        {"rectangle tracked", 41, 0x01}, {"rectangle class version 1", 42, 0x01},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = GoldenArchive;
        bytes[c.offset] = c.value;
        WindowPlacementRecord record;
        EXPECT_FALSE(ReadPlacementArchive(bytes.data(), bytes.size(), record)) << c.what;
        EXPECT_FALSE(record.maximized) << c.what;
    }
}

// Every prefix shorter than 63 bytes fails, and each coordinate that fitted is kept: left fills
// bytes 46 to 49, so it needs a size of 50, top 54, right 58 and bottom 62. The flag at byte 62
// needs all 63, so maximized stays false.
TEST(PlacementArchiveTest, ShortArchivesKeepWhatWasRead)
{
    for (size_t size = 0; size < GoldenArchive.size(); ++size)
    {
        WindowPlacementRecord record;
        record.normalPosition = {-1, -1, -1, -1};
        EXPECT_FALSE(ReadPlacementArchive(GoldenArchive.data(), size, record)) << size;
        const RECT expected = {size >= 50 ? 10 : -1, size >= 54 ? 26 : -1, size >= 58 ? -10 : -1,
                               size >= 62 ? GoldenRecord().normalPosition.bottom : -1};
        EXPECT_TRUE(record.normalPosition == expected) << size << ": " << Describe(record.normalPosition);
        EXPECT_FALSE(record.maximized);
    }
}

// ---------------------------------------------------------------------------------------------
// Acceptance rule

TEST(PlacementRuleTest, SavedPositionMustFitTheWorkArea)
{
    // Centred is ((1280 - 400) / 2, (1000 - 300) / 2) = (440, 350), at the minimum size. A
    // position that breaks a size limit, or lies wholly outside the work area, is centred. One
    // that overlaps an edge is shifted in whole: 1000..1600 becomes 680..1280, keeping the width
    // of 600.
    const SIZE minimum = {400, 300};
    const SIZE work = {1280, 1000};
    const RECT centred = {440, 350, 840, 650};
    const struct
    {
        const char* what;
        RECT saved;
        RECT expected;
    } cases[] = {
        {"inside", {100, 50, 700, 550}, {100, 50, 700, 550}},
        {"minimum size", {0, 0, 400, 300}, {0, 0, 400, 300}},
        {"whole work area", {0, 0, 1280, 1000}, {0, 0, 1280, 1000}},
        {"100 narrower than the minimum", {100, 50, 400, 550}, centred},
        {"lower than the minimum", {100, 50, 700, 249}, centred},
        {"wider than the work area", {0, 0, 1281, 600}, centred},
        {"taller than the work area", {100, 0, 700, 1001}, centred},
        {"right of the work area", {1300, 50, 1900, 550}, centred},
        {"below the work area", {100, 1000, 700, 1400}, centred},
        {"right less than left", {700, 50, 100, 550}, centred},
        {"bottom less than top", {100, 550, 700, 50}, centred},
        {"empty", {0, 0, 0, 0}, centred},
        {"reaching past the right edge", {1000, 50, 1600, 550}, {680, 50, 1280, 550}},
        {"reaching past the bottom edge", {100, 800, 700, 1300}, {100, 500, 700, 1000}},
        {"reaching past the top-left corner", {-200, -100, 400, 400}, {0, 0, 600, 500}},
        {"huge negative coordinates", {LONG_MIN, 0, LONG_MIN + 500, 400}, centred},
    };
    for (const auto& c : cases)
    {
        RECT chosen = ChooseRestoredPosition(c.saved, minimum, work);
        EXPECT_TRUE(chosen == c.expected) << c.what << ": " << Describe(chosen);
    }
}

TEST(PlacementRuleTest, CentredMinimumSize)
{
    // (1281 - 400) / 2 = 440.5 and (1001 - 300) / 2 = 350.5 both truncate. In the second case
    // (1280 - 1301) / 2 = -10.5 becomes -10, and the right edge is -10 + 1301 = 1291.
    EXPECT_TRUE(CenteredPosition({400, 300}, {1281, 1001}) == (RECT{440, 350, 840, 650}));
    // A page larger than the work area starts left of and above it (rounding toward zero).
    EXPECT_TRUE(CenteredPosition({1301, 300}, {1280, 1000}) == (RECT{-10, 350, 1291, 650}));
}

// ---------------------------------------------------------------------------------------------
// The file

class TempFolder
{
public:
    // Process id, tick count and a static counter together keep folders apart between processes,
    // and within one process in the same tick.
    TempFolder()
    {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        m_path = std::filesystem::path(base) / ("velk-placement-" + std::to_string(GetCurrentProcessId()) + "-" +
                                                std::to_string(GetTickCount()) + "-" + std::to_string(++s_count));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }
    // File names only, used to count what a save left in the folder.
    std::vector<std::filesystem::path> Entries() const
    {
        std::vector<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            entries.push_back(entry.path().filename());
        return entries;
    }

private:
    std::filesystem::path m_path;
    static int s_count;
};
int TempFolder::s_count = 0;

// Reads the whole file as binary bytes for exact comparison with an archive.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlacementFileTest, SavesLoadsAndReplaces)
{
    TempFolder folder;
    const std::wstring path = (folder.Path() / L"placement.bin").wstring();
    WindowPlacementRecord record;
    // With no file yet, loading fails.
    EXPECT_FALSE(LoadPlacementFile(path, record));

    ASSERT_TRUE(SavePlacementFile(path, GoldenRecord()));
    // The saved file holds exactly the golden bytes.
    EXPECT_EQ(ReadBytes(path), GoldenArchive);
    ASSERT_TRUE(LoadPlacementFile(path, record));
    EXPECT_TRUE(record.normalPosition == GoldenRecord().normalPosition);

    WindowPlacementRecord second;
    second.normalPosition = {1, 2, 3, 4};
    ASSERT_TRUE(SavePlacementFile(path, second));
    ASSERT_TRUE(LoadPlacementFile(path, record));
    EXPECT_TRUE(record.normalPosition == second.normalPosition);
    EXPECT_FALSE(record.maximized);
    EXPECT_EQ(folder.Entries().size(), 1u);  // no temporary file left behind
}

// Opens with no access rights and full sharing only to read the file index, which names the file
// itself and not its path. Gives 0 when the file cannot be opened or queried.
uint64_t FileIdentity(const std::wstring& path)
{
    const Common::UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION information = {};
    BOOL known = file && GetFileInformationByHandle(file.Get(), &information);
    return known ? (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow : 0;
}

// The new archive goes to a file of its own that then takes the old one's name: the old file is never
// truncated and rewritten in place, so a failed write cannot leave half a file.
TEST(PlacementFileTest, ReplacesTheFileRatherThanRewritingIt)
{
    TempFolder folder;
    const std::wstring path = (folder.Path() / L"placement.bin").wstring();
    ASSERT_TRUE(SavePlacementFile(path, GoldenRecord()));
    const uint64_t before = FileIdentity(path);
    ASSERT_NE(before, 0u);
    WindowPlacementRecord other;
    other.normalPosition = {5, 6, 7, 8};
    ASSERT_TRUE(SavePlacementFile(path, other));
    // A different index means a new file took the name, so the old one was not rewritten in place.
    EXPECT_NE(FileIdentity(path), before);
    EXPECT_EQ(ReadBytes(path), WritePlacementArchive(other));
}

// A write that cannot complete leaves the old file whole and no temporary file behind.
TEST(PlacementFileTest, FailedReplaceKeepsTheOldFile)
{
    TempFolder folder;
    const std::wstring path = (folder.Path() / L"placement.bin").wstring();
    ASSERT_TRUE(SavePlacementFile(path, GoldenRecord()));
    {
        // Another program has the file open and does not let it be replaced.
        const Common::UniqueHandle holder(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        // Read sharing only, so the save cannot replace the file while this handle is open.
        ASSERT_NE(holder.Get(), INVALID_HANDLE_VALUE);
        WindowPlacementRecord other;
        EXPECT_FALSE(SavePlacementFile(path, other));
    }
    // The old bytes survive, and no temporary file remains beside the file.
    EXPECT_EQ(ReadBytes(path), GoldenArchive);
    EXPECT_EQ(folder.Entries().size(), 1u);

    // A missing folder: nothing is written anywhere.
    EXPECT_FALSE(SavePlacementFile((folder.Path() / L"missing" / L"placement.bin").wstring(), GoldenRecord()));
    EXPECT_EQ(folder.Entries().size(), 1u);
}

TEST(PlacementFileTest, ConstructionCreatesTheFolderOrThrows)
{
    TempFolder folder;
    const std::filesystem::path nested = folder.Path() / L"a" / L"b" / L"placement.bin";
    // The strategy's constructor creates the missing folders a and b.
    HtmlWindowPlacementStrategy strategy(nested.wstring());
    EXPECT_TRUE(std::filesystem::is_directory(nested.parent_path()));
    EXPECT_EQ(strategy.GetPriority(), 0u);
    // With null arguments the mouse hook answers false.
    EXPECT_FALSE(strategy.OnMouse(nullptr, nullptr, nullptr));

    // A plain file named "file" stands where a folder is needed, so the constructor's folder
    // creation throws.
    std::ofstream(folder.Path() / L"file") << "in the way";
    EXPECT_THROW(HtmlWindowPlacementStrategy((folder.Path() / L"file" / L"placement.bin").wstring()),
                 std::filesystem::filesystem_error);
}

// ---------------------------------------------------------------------------------------------
// The strategy on real windows

class PlacementWindow
{
public:
    // The result of RegisterClassExW is not checked, so later windows reuse the class the first
    // one registered. WS_VISIBLE is absent, so each window starts hidden.
    PlacementWindow()
    {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VelkPlacementTestWindow";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, windowClass.lpszClassName, L"placement", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                   nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~PlacementWindow() { DestroyWindow(m_window); }
    HWND get() const { return m_window; }

    // rcNormalPosition is the restored rectangle, even while the window is maximized.
    RECT NormalPosition() const
    {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        GetWindowPlacement(m_window, &placement);
        return placement.rcNormalPosition;
    }

private:
    HWND m_window;
};

struct PlacementStrategyTest : testing::Test
{
    void SetUp() override
    {
        // The fake engine's minimum of 400 by 300 is the size the expected centred positions are
        // computed from.
        FakeEngine::Reset();
        FakeEngine::Get().minWidth = 400;
        FakeEngine::Get().minHeight = 300;
        RECT workArea;
        // Expected positions come from the real work area, so the tests do not depend on the
        // screen size.
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
        workSize = {workArea.right - workArea.left, workArea.bottom - workArea.top};
        // The "window" folder does not exist yet; each test constructs the strategy, which creates
        // it, before calling Save, which fails on a missing folder.
        path = (folder.Path() / L"window" / L"placement.bin").wstring();
    }

    void Save(const RECT& position, bool maximized)
    {
        WindowPlacementRecord record;
        record.normalPosition = position;
        record.maximized = maximized;
        // An ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(SavePlacementFile(path, record));
    }

    TempFolder folder;
    std::wstring path;
    SIZE workSize = {};
};

TEST_F(PlacementStrategyTest, NoFileGivesTheCentredMinimumSizeAndKeepsAHiddenWindowHidden)
{
    HtmlWindowPlacementStrategy strategy(path);
    PlacementWindow window;
    // With no file, attaching reports false, still sets the centred minimum size, and leaves the
    // window hidden.
    EXPECT_FALSE(strategy.Attach(window.get()));
    EXPECT_FALSE(IsWindowVisible(window.get()));
    EXPECT_FALSE(IsZoomed(window.get()));
    const RECT expected = CenteredPosition({400, 300}, workSize);
    EXPECT_TRUE(window.NormalPosition() == expected) << Describe(window.NormalPosition());
}

TEST_F(PlacementStrategyTest, RestoringNeverHidesAVisibleWindow)
{
    HtmlWindowPlacementStrategy strategy(path);
    Save({20, 30, 520, 430}, false);
    PlacementWindow window;
    ShowWindow(window.get(), SW_SHOW);
    strategy.Attach(window.get());
    EXPECT_TRUE(IsWindowVisible(window.get()));
    EXPECT_FALSE(IsZoomed(window.get()));
    EXPECT_TRUE(window.NormalPosition() == (RECT{20, 30, 520, 430})) << Describe(window.NormalPosition());

    // A hidden window stays hidden until it is shown.
    PlacementWindow hidden;
    strategy.Attach(hidden.get());
    EXPECT_FALSE(IsWindowVisible(hidden.get()));
    EXPECT_TRUE(hidden.NormalPosition() == (RECT{20, 30, 520, 430}));
}

TEST_F(PlacementStrategyTest, MaximizedRoundTrip)
{
    HtmlWindowPlacementStrategy strategy(path);
    PlacementWindow first;
    // Position (100, 120) and size 500 by 400 give the normal rectangle 100, 120, 600, 520 that
    // the save must record.
    SetWindowPos(first.get(), nullptr, 100, 120, 500, 400, SWP_NOZORDER);
    ShowWindow(first.get(), SW_SHOW);
    ShowWindow(first.get(), SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(first.get()));

    int handled = 0;
    // Saves on close but answers 0 with handled left at 0, so the close still goes on to default
    // handling.
    EXPECT_EQ(strategy.OnMessage(first.get(), WM_CLOSE, 0, 0, &handled), 0);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(IsZoomed(first.get()));  // closing does not restore the window on the screen

    WindowPlacementRecord saved;
    ASSERT_TRUE(strategy.LoadPlacement(saved));
    EXPECT_TRUE(saved.maximized);
    EXPECT_TRUE(saved.normalPosition == (RECT{100, 120, 600, 520})) << Describe(saved.normalPosition);

    PlacementWindow second;
    strategy.Attach(second.get());
    EXPECT_TRUE(IsWindowVisible(second.get()));
    EXPECT_TRUE(IsZoomed(second.get()));
    EXPECT_TRUE(second.NormalPosition() == (RECT{100, 120, 600, 520})) << Describe(second.NormalPosition());

    // Other messages are let through untouched, and nothing is saved for them.
    std::filesystem::remove(path);
    // The file was removed just before, so its absence afterwards shows that WM_SIZE saved
    // nothing.
    EXPECT_EQ(strategy.OnMessage(second.get(), WM_SIZE, 0, 0, &handled), 0);
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Closing a normal window saves it as not maximized.
    ShowWindow(second.get(), SW_RESTORE);
    strategy.OnMessage(second.get(), WM_CLOSE, 1, 0, &handled);
    ASSERT_TRUE(strategy.LoadPlacement(saved));
    EXPECT_FALSE(saved.maximized);
    EXPECT_TRUE(saved.normalPosition == (RECT{100, 120, 600, 520})) << Describe(saved.normalPosition);
}

TEST_F(PlacementStrategyTest, RejectedPositionsAreCentred)
{
    HtmlWindowPlacementStrategy strategy(path);
    const RECT centred = CenteredPosition({400, 300}, workSize);
    const RECT rejected[] = {
        {0, 0, 300, 400},                               // narrower than the page
        {0, 0, workSize.cx + 1, 400},                   // wider than the work area
        {workSize.cx + 10, 0, workSize.cx + 600, 400},  // right of the work area
        {500, 0, 0, 400},                               // right less than left
        {0, 0, 500, workSize.cy + 1},                   // taller than the work area
    };
    // Each Save overwrites the file, and a fresh window is attached each time.
    for (const RECT& position : rejected)
    {
        Save(position, false);
        PlacementWindow window;
        strategy.Attach(window.get());
        EXPECT_TRUE(window.NormalPosition() == centred)
            << Describe(position) << " -> " << Describe(window.NormalPosition());
    }
    // A file that is not a placement file.
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc)
        << "serialization::archive but not really";
    PlacementWindow window;
    strategy.Attach(window.get());
    EXPECT_TRUE(window.NormalPosition() == centred);
    EXPECT_FALSE(IsZoomed(window.get()));
}

// A view with the strategy: closed maximized, the next view with the same file opens maximized at once
// (the strategy is attached when added and again when shown), and closing went on to destroy the window.
TEST_F(PlacementStrategyTest, ViewsReopenWhereTheyWereClosed)
{
    auto storage = boost::make_shared<GuiFrameworkTest::MemoryStorage>();
    auto loop = boost::make_shared<GuiFrameworkTest::CountingLoop>();
    ViewParams params;
    params.instance = GetModuleHandleW(nullptr);
    params.loop = loop;
    params.storage = storage;

    // The memory storage holds no page.htm, so the view gets the empty item.
    auto first = boost::make_shared<HtmlView>(L"page.htm", params);
    first->AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(path));
    EXPECT_FALSE(IsWindowVisible(first->GetHwnd()));  // no file yet: still hidden until shown
    first->Show();
    EXPECT_TRUE(IsWindowVisible(first->GetHwnd()));
    ShowWindow(first->GetHwnd(), SW_MAXIMIZE);
    // The close saves the maximized state and then destroys the window, after which the view holds
    // no handle.
    SendMessageW(first->GetHwnd(), WM_CLOSE, 1, 0);
    EXPECT_EQ(first->GetHwnd(), nullptr);
    EXPECT_EQ(loop->count, 0);

    auto second = boost::make_shared<HtmlView>(L"page.htm", params);
    second->AddStrategy(boost::make_shared<HtmlWindowPlacementStrategy>(path));
    EXPECT_TRUE(IsZoomed(second->GetHwnd()));
    second->Show();
    EXPECT_TRUE(IsZoomed(second->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(second->GetHwnd()));
}

}  // namespace
