// The real main window on the real pages, driven with mouse input at element centres on the fixture
// machine: choose a product, find its references, remove them, close the tool.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/tests/main_window_opener.h"
#include "app/tests/page_probe.h"
#include "removal_tool/product_definition.h"
#include "tests/support/velk_fixture.h"
#include "tests/support/waits.h"

using namespace PageProbe;
using namespace TestSupport;

namespace {

// 240 s bounds a whole search or removal, against the 5 s allowed for the controls to go disabled
// once a click has started one.
const DWORD kLongWait = 240000;

// Builds the list line expected for a planted module; a module named A with product code C and
// version 1.0 gives "A found:product code:C version 1.0".
std::wstring ModuleLine(const VelkFixture::PlantedModule& module)
{
    return module.name + L" found:product code:" + module.productCode + L" version " + module.version;
}

// Answers the exit confirmation, which runs modally inside the click handler, from a second thread: clicks
// the button as soon as the pop-up shows it.
class ConfirmationAnswerer
{
public:
    // The thread starts inside the initializer list, so m_answered, declared before m_thread, is
    // already initialised when the thread first writes it.
    ConfirmationAnswerer(HWND mainWindow, const char* button)
        : m_thread([this, mainWindow, button]() {
              HWND popup = nullptr;
              // Centre gives x = -1 until the button is laid out in the pop-up's page, so the
              // click waits (at most 30 s) for a pop-up whose button has a real position.
              if (WaitUntil(
                      [&] { return (popup = FindPopupView(mainWindow)) != nullptr && Centre(popup, button).x >= 0; },
                      30000))
                  m_answered = ClickElement(popup, button);
          })
    {
    }
    // Each scope that holds an answerer ends only once the thread has clicked or given up.
    ~ConfirmationAnswerer() { m_thread.join(); }
    bool Answered() const { return m_answered; }

private:
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

// Steps depend on each other: the removal works on the list the search filled, and the close steps
// run on the window the removal left.
TEST(MainWindow, FindRemoveAndCloseOnTheFixtureMachine)
{
    VelkFixture::FixtureMachine machine;
    // A COM value of the product whose data is markup: the list must show it as text.
    const std::wstring classId = RemovalTool::GetProductDefinition<VelkPdf7>().ComClassIds.back();
    // An empty id would plant the value straight under CLSID, outside any product key.
    ASSERT_FALSE(classId.empty());
    // The value holds tags and an entity; the list passes only if it shows these characters
    // literally.
    VelkFixture::PlantStringValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\" + classId + L"\\Markup", L"Tag",
                                  L"<b>x</b>&amp; Velk PDF 7");

    boost::shared_ptr<MainFrame> frame = OpenMainWindow();
    ASSERT_TRUE(frame);
    HWND window = frame->GetHwnd();
    ASSERT_TRUE(IsWindowVisible(window));

    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(L"Velk PDF", title);
    RECT bounds = {};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(882, bounds.right - bounds.left);
    EXPECT_EQ(581, bounds.bottom - bounds.top);

    // Built, not yet searched.
    EXPECT_FALSE(IsDisabled(window, "#product"));
    EXPECT_FALSE(IsDisabled(window, "#find-reference"));
    EXPECT_TRUE(IsDisabled(window, "#remove-all"));
    EXPECT_EQ(L"", Text(window, "#state"));

    // Search.
    ASSERT_TRUE(SetControlInteger(window, "#product", 2));
    ASSERT_TRUE(ClickElement(window, "#find-reference"));
    // #find-reference going disabled is the sign that the click started a search; without this
    // step, the wait below could pass before anything ran.
    ASSERT_TRUE(PumpUntil([&] { return IsDisabled(window, "#find-reference"); }, 5000)) << "the click started nothing";
    EXPECT_TRUE(IsDisabled(window, "#product"));
    EXPECT_TRUE(IsDisabled(window, "#remove-all"));
    ASSERT_TRUE(PumpUntil([&] { return !IsDisabled(window, "#find-reference"); }, kLongWait))
        << "the search never ended";

    // A search that succeeded leaves the state line empty and enables REMOVE ALL.
    EXPECT_EQ(L"", Text(window, "#state"));
    EXPECT_FALSE(IsDisabled(window, "#product"));
    EXPECT_FALSE(IsDisabled(window, "#remove-all"));

    const VelkFixture::PlantedProduct& target = machine.Target();
    // Expected order: one line per module, the files heading, each found file, then the registry
    // heading; the registry lines that follow are not listed, so only this prefix is compared.
    std::vector<std::wstring> expected;
    for (const VelkFixture::PlantedModule& module : target.modules)
        expected.push_back(ModuleLine(module));
    expected.push_back(L"Files and folders found:");
    expected.insert(expected.end(), target.foundFiles.begin(), target.foundFiles.end());
    expected.push_back(L"Registry keys found:");
    std::vector<std::wstring> lines = ChildTexts(window, ".remove-list");
    // The list may be longer than the expected prefix, since it also holds the registry lines.
    ASSERT_GE(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], lines[i]) << "line " << i;
    bool markupShownAsText = false;
    // Every line is searched, because the planted markup value appears among the registry lines
    // after the compared prefix.
    for (const std::wstring& line : lines)
        markupShownAsText |= line.find(L"<b>x</b>&amp; Velk PDF 7") != std::wstring::npos;
    EXPECT_TRUE(markupShownAsText) << "a registry value's markup was not shown as text";

    // Remove: the locked file and its folders stay behind with their codes.
    ASSERT_TRUE(ClickElement(window, "#remove-all"));
    ASSERT_TRUE(PumpUntil([&] { return IsDisabled(window, "#find-reference"); }, 5000));
    // The removal clears the list as it starts.
    EXPECT_TRUE(ChildTexts(window, ".remove-list").empty());
    ASSERT_TRUE(PumpUntil([&] { return !IsDisabled(window, "#find-reference"); }, kLongWait))
        << "the removal never ended";

    EXPECT_EQ(L"Some files have not been deleted.", Text(window, "#state"));
    EXPECT_FALSE(IsDisabled(window, "#remove-all"));
    lines = ChildTexts(window, ".remove-list");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(L"Files which have not been deleted:", lines[0]);
    // 32 is ERROR_SHARING_VIOLATION for the locked file and 145 is ERROR_DIR_NOT_EMPTY for each
    // folder above it.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), machine.LockedFile() + L". Error code: 32."));
    for (const std::wstring& folder : machine.LockedFileFolders())
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), folder + L". Error code: 145.")) << folder;
    for (const VelkFixture::PlantedModule& module : target.modules)
        EXPECT_EQ(L"", VelkFixture::RelatedProductCode(module.upgradeCode)) << module.name;
    // The precious file and the sibling product's keys must survive; this shows the removal stayed
    // within the target.
    EXPECT_TRUE(VelkFixture::PathExists(machine.PreciousFile()));
    for (const VelkFixture::RegistryKey& key : machine.Sibling().keys)
        EXPECT_TRUE(VelkFixture::KeyExists(key.first, key.second));

    // Close: "No" keeps the window, Alt+F4 is ignored, "Yes" ends it.
    {
        // The answerer must exist before the click, because the confirmation runs modally inside
        // the click handler and this thread only gets it while pumping.
        ConfirmationAnswerer answer(window, "#no");
        ASSERT_TRUE(ClickElement(window, ".close-btn"));
        // The result is not asserted here; Answered is checked next, so a timeout still reaches
        // the window check.
        PumpUntil([&] { return answer.Answered() && !FindPopupView(window); }, 30000);
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_TRUE(IsWindow(window));
    // WM_CLOSE is what Alt+F4 leads to; the window must ignore it without asking.
    PostMessageW(window, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(window));
    {
        ConfirmationAnswerer answer(window, "#yes");
        ASSERT_TRUE(ClickElement(window, ".close-btn"));
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 30000)) << "Yes did not close the main window";
        EXPECT_TRUE(answer.Answered());
    }
    // The worker threads may still hold the main window, and the singleton outlives the test, so
    // they are joined here rather than left to the holder.
    frame.reset();
    ViewHolderSingleton::Instance().GetWorkers().JoinAll();
}

}  // namespace
