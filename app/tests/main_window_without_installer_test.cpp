// The main window on a machine where msi.dll cannot be loaded: FIND REFERENCES ends as a failed search
// ("The search failed.", the product and find controls back, REMOVE ALL still disabled), although the
// product's folder is there to be found.
//
// The installer is made unavailable by Wine's per-program DLL overrides (msi disabled for this program),
// which a program reads when it starts: the test sets them, then runs itself again as the child that
// drives the window. The tool's own loader meets the missing library. This program must not import
// msi.dll itself (no fixture machine), or the child could not start at all.
#include <gtest/gtest.h>

#include "app/tests/main_window_opener.h"
#include "app/tests/page_probe.h"
#include "common/system_directory.h"
#include "common/win_handles.h"
#include "removal_tool/product_paths.h"
#include "tests/support/waits.h"

using namespace PageProbe;
using namespace TestSupport;

namespace {

const wchar_t kChildVariable[] = L"VELK_WITHOUT_INSTALLER";

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

bool IsChild()
{
    return GetEnvironmentVariableW(kChildVariable, nullptr, 0) != 0;
}

// Disables msi.dll for programs of this file name, for as long as the prefix lives.
void DisableInstallerForThisProgram()
{
    const std::wstring program = ProgramPath();
    const std::wstring key =
        L"Software\\Wine\\AppDefaults\\" + program.substr(program.rfind(L'\\') + 1) + L"\\DllOverrides";
    const wchar_t disabled[] = L"";
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"msi", REG_SZ, disabled, sizeof(disabled)));
}

// Runs this test again in a child process; its exit code.
DWORD RunAsChild()
{
    std::wstring commandLine = L"\"" + ProgramPath() + L"\" --gtest_filter=MainWindowWithoutTheInstaller.*";
    SetEnvironmentVariableW(kChildVariable, L"1");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    const BOOL created =
        CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started);
    SetEnvironmentVariableW(kChildVariable, nullptr);
    if (!created)
        return GetLastError();
    Common::UniqueHandle process(started.hProcess);
    Common::UniqueHandle thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode;
}

TEST(MainWindowWithoutTheInstaller, TheSearchFailsWithTheMainWindowsText)
{
    if (!IsChild())
    {
        ASSERT_NO_FATAL_FAILURE(DisableInstallerForThisProgram());
        EXPECT_EQ(0u, RunAsChild()) << "the child's checks failed";
        return;
    }

    {
        const Common::LoadedLibrary msi = Common::LoadSystemLibrary(L"msi.dll");
        ASSERT_EQ(nullptr, msi.Get()) << "msi.dll still loads";
    }
    const std::wstring product = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    ASSERT_TRUE(CreateDirectoryW(product.c_str(), nullptr));
    Common::UniqueHandle file(
        CreateFileW((product + L"Velk PDF 7.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    file.Reset(nullptr);

    boost::shared_ptr<MainFrame> frame = OpenMainWindow();
    ASSERT_TRUE(frame);
    HWND window = frame->GetHwnd();

    ASSERT_TRUE(SetControlInteger(window, "#product", 2));
    ASSERT_TRUE(ClickElement(window, "#find-reference"));
    // The search fails at once, so the controls may be back before a pump could see them disabled: the
    // state line's text is what shows that the click started a search and that it ended.
    ASSERT_TRUE(
        PumpUntil([&] { return !Text(window, "#state").empty() && !IsDisabled(window, "#find-reference"); }, 240000))
        << "the click started no search, or the search never ended";

    EXPECT_EQ(L"The search failed.", Text(window, "#state"));
    EXPECT_FALSE(IsDisabled(window, "#product"));
    EXPECT_TRUE(IsDisabled(window, "#remove-all"));
    EXPECT_TRUE(ChildTexts(window, ".remove-list").empty());

    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 30000));
    frame.reset();
    ViewHolderSingleton::Instance().GetWorkers().JoinAll();
}

}  // namespace
