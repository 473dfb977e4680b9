// Remove deletes every file, shortcut and folder through a handle to it, opened relative to its held
// folder: on a file system that refuses every deletion through a handle nothing goes (a deletion by
// path would get through); on the machine's own everything does, and so on one with the POSIX
// disposition, which Wine's refuses (posix_accepting_file_system.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "removal_tool/product_paths.h"
#include "removal_tool/tests/finder_recorder.h"
#include "removal_tool/tests/posix_accepting_file_system.h"
#include "tests/support/velk_fixture.h"

using RemovalTool::Disposition;
using VelkFixture::PathExists;

namespace {

const NTSTATUS kStatusAccessDenied = static_cast<NTSTATUS>(0xC0000022);
const NTSTATUS kStatusNotSupported = static_cast<NTSTATUS>(0xC00000BB);

// Refuses every deletion asked of it, as a volume would where the user may not delete: on a system
// with the POSIX disposition, or on one that refuses it (where plain files go in one request).
class RefusingDeletions : public RemovalTool::FileSystemApi
{
public:
    explicit RefusingDeletions(bool posix) : m_posix(posix) {}

    NTSTATUS SetDisposition(HANDLE, bool posix) const override
    {
        return posix && !m_posix ? kStatusNotSupported : kStatusAccessDenied;
    }

    DWORD DeleteOnClose(HANDLE, const std::wstring&) const override { return ERROR_ACCESS_DENIED; }

    DWORD OpenEntry(HANDLE parent, const std::wstring& name, bool folder, ACCESS_MASK access,
                    Common::UniqueHandle& entry) const override
    {
        opened.push_back(name);
        return FileSystemApi::OpenEntry(parent, name, folder, access, entry);
    }

    mutable std::vector<std::wstring> opened;  // the names opened relative to a held folder

private:
    bool m_posix;
};

// The product's folders with files in them, and its shortcuts on the desktop, in Quick Launch and in
// its Start-menu folder.
std::vector<std::wstring> PlantProduct()
{
    const std::wstring programFiles = RemovalTool::GetProgramFilesFolder<VelkPdf7>();
    const std::wstring startMenu = RemovalTool::GetCommonProgramsFolder<VelkPdf7>();
    const std::vector<std::wstring> files = {
        programFiles + L"viewer.exe",
        programFiles + L"Plugins\\ocr.dll",
        RemovalTool::GetCommonAppDataFolder<VelkPdf7>() + L"settings.xml",
        RemovalTool::GetAppDataFolder<VelkPdf7>() + L"recent.xml",
        RemovalTool::GetCommonDesktopFolder() + L"\\Velk PDF 7.lnk",
        RemovalTool::GetQuickLaunchFolder() + L"Velk PDF 7.lnk",
        startMenu + L"Velk PDF 7.lnk",
        startMenu + L"Uninstall or Modify Velk PDF 7.lnk",
    };
    for (const std::wstring& file : files)
        VelkFixture::PlantFile(file, "product\r\n");
    return files;
}

TEST(RemoveThroughHandles, DeletesNothingWhereEveryDeletionThroughAHandleIsRefused)
{
    for (bool posix : {true, false})
    {
        SCOPED_TRACE(posix ? "POSIX disposition" : "no POSIX disposition");
        const std::vector<std::wstring> planted = PlantProduct();
        const RefusingDeletions files(posix);
        RemovalTool::FinderSystem system;
        system.files = &files;
        FinderRecorder recorder;
        RemovalTool::ProductFinderRef finder = recorder.CreateOn<VelkPdf7>(system);
        finder->Remove();

        for (const std::wstring& file : planted)
            EXPECT_TRUE(PathExists(file)) << file;
        // The shortcuts were opened by name, relative to their held folders.
        EXPECT_EQ(3, std::count(files.opened.begin(), files.opened.end(), L"Velk PDF 7.lnk"));
        EXPECT_EQ(1, std::count(files.opened.begin(), files.opened.end(), L"Uninstall or Modify Velk PDF 7.lnk"));
        ASSERT_EQ(1u, recorder.failedDeletions.size());
        const RemovalTool::FailedDeletions& failed = recorder.failedDeletions.front();
        const auto viewer = failed.find(RemovalTool::GetProgramFilesFolder<VelkPdf7>() + L"viewer.exe");
        ASSERT_NE(failed.end(), viewer);
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), viewer->second);
    }
}

TEST(RemoveThroughHandles, DeletesEverythingWhereNoDeletionIsRefused)
{
    const RemovalToolTests::PosixAcceptingFileSystem withPosix;
    const RemovalToolTests::NamedFileSystem fileSystems[] = {
        {"the machine's file system", &RemovalTool::SystemFileSystem()},
        {"with the POSIX disposition", &withPosix},
    };
    for (const RemovalToolTests::NamedFileSystem& fileSystem : fileSystems)
    {
        SCOPED_TRACE(fileSystem.name);
        const std::vector<std::wstring> planted = PlantProduct();
        RemovalTool::FinderSystem system;
        system.files = fileSystem.files;
        FinderRecorder recorder;
        recorder.CreateOn<VelkPdf7>(system)->Remove();

        for (const std::wstring& file : planted)
            EXPECT_FALSE(PathExists(file)) << file;
        EXPECT_FALSE(PathExists(RemovalTool::GetProgramFilesFolder<VelkPdf7>()));
        EXPECT_FALSE(PathExists(RemovalTool::GetCommonProgramsFolder<VelkPdf7>()));
        ASSERT_EQ(1u, recorder.failedDeletions.size());
        EXPECT_TRUE(recorder.failedDeletions.front().empty());
    }
    // The eight planted files and the five folders that held them (the Start-menu folder, the program's
    // and its plug-ins', the two application data folders) went by the POSIX disposition.
    EXPECT_EQ(13, withPosix.posixDeletions);
    EXPECT_TRUE(withPosix.Lingering().empty());
}

}  // namespace
