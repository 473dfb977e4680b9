// Remove on the fixture machine: processes ended, modules uninstalled, every trace of the target gone
// but for what could not be deleted, which is reported; the sibling, the decoys and the file behind
// the trap untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "removal_tool/tests/finder_recorder.h"
#include "tests/support/velk_fixture.h"

using RemovalTool::FailedDeletions;
using VelkFixture::FixtureMachine;
using VelkFixture::KeyExists;
using VelkFixture::PathExists;

namespace {

// Search and then Remove run once, before any test, on one shared fixture machine. Each test only
// reads the state Remove left and what the recorder captured, so no test may change what the
// others read.
class RemoveOnFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        machine.reset(new FixtureMachine());
        recorder.reset(new FinderRecorder());
        RemovalTool::ProductFinderRef finder = recorder->Create(VelkPdf7);
        finder->Search();
        // Clearing progress after Search leaves only the texts Remove reported, which
        // ReportsItsStepsAndFinishesOnceWithTrue compares in full.
        recorder->progress.clear();
        finder->Remove();
    }
    static void TearDownTestSuite()
    {
        // The recorder is released before the machine, the reverse of the order in which they were
        // made.
        recorder.reset();
        machine.reset();
    }

    // True only when the first reported batch of failed deletions holds this exact path. The
    // emptiness check keeps front() from being called when nothing was reported; a path absent
    // from the map gives count 0 and so false.
    static bool Reported(const std::wstring& path)
    {
        return !recorder->failedDeletions.empty() && recorder->failedDeletions.front().count(path) != 0;
    }

    // Static, so the machine and recorder outlive each test and every test sees the same single
    // Remove.
    static std::unique_ptr<FixtureMachine> machine;
    static std::unique_ptr<FinderRecorder> recorder;
};

std::unique_ptr<FixtureMachine> RemoveOnFixture::machine;
std::unique_ptr<FinderRecorder> RemoveOnFixture::recorder;

TEST_F(RemoveOnFixture, ReportsItsStepsAndFinishesOnceWithTrue)
{
    // The OCR module is uninstalled before the Main module, then files, registry keys and COM
    // entries go in that order. The run finishes exactly once, with true.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Uninstalling: OCR module", L"Uninstalling: Main module", L"Removing files...",
                                   L"Removing registry keys...", L"Removing COM entries from registry..."}),
        recorder->progress);
    EXPECT_EQ(std::vector<bool>{true}, recorder->finished);
}

TEST_F(RemoveOnFixture, EndsTheProcessesAndUninstallsTheModules)
{
    EXPECT_EQ(0u, VelkFixture::CountProcesses(machine->Target().processName));
    for (const auto& module : machine->Target().modules)
        EXPECT_EQ(L"", VelkFixture::RelatedProductCode(module.upgradeCode)) << module.name;
}

TEST_F(RemoveOnFixture, ReportsTheLockedFileAndTheLinkWithTheFoldersAboveThem)
{
    // Asserted so that front() below is valid.
    ASSERT_EQ(1u, recorder->failedDeletions.size());
    FailedDeletions expected;
    expected[machine->LockedFile()] = ERROR_SHARING_VIOLATION;
    // Each folder above the locked file stays because the file is still in it, hence
    // ERROR_DIR_NOT_EMPTY.
    for (const std::wstring& folder : machine->LockedFileFolders())
        expected[folder] = ERROR_DIR_NOT_EMPTY;
    // Where the link cannot be deleted (Wine), it is reported, and so are the folders above it.
    const std::wstring link = machine->TrapLink() + L"\\";
    // The reported key carries a trailing backslash; the existence check takes the path without
    // it. The link's error code is copied from the report and only required to be nonzero.
    if (PathExists(machine->TrapLink()))
    {
        ASSERT_TRUE(Reported(link));
        expected[link] = recorder->failedDeletions.front().at(link);
        EXPECT_NE(0u, expected[link]);
        for (const std::wstring& folder : machine->TrapLinkFolders())
            expected[folder] = ERROR_DIR_NOT_EMPTY;
    }
    // Map equality: no other path was reported and no error code differs.
    EXPECT_EQ(expected, recorder->failedDeletions.front());
}

TEST_F(RemoveOnFixture, LeavesNoTraceOfTheTargetButWhatItReports)
{
    ASSERT_EQ(1u, recorder->failedDeletions.size());
    // Every trace of the target still on disk must be among the reported paths.
    EXPECT_EQ(std::vector<std::wstring>(), machine->TargetTracesLeft(recorder->failedDeletions.front()));
}

TEST_F(RemoveOnFixture, KeepsTheStartMenuFolderThatHoldsAnotherFile)
{
    EXPECT_TRUE(PathExists(machine->UnrelatedStartMenuFile()));
}

TEST_F(RemoveOnFixture, LeavesTheSiblingTheDecoysAndThePreciousFileAlone)
{
    const VelkFixture::PlantedProduct& sibling = machine->Sibling();
    // The sibling's process still runs, and each of its modules still resolves by upgrade code to
    // its own product code.
    EXPECT_EQ(1u, VelkFixture::CountProcesses(sibling.processName));
    for (const auto& module : sibling.modules)
        EXPECT_EQ(module.productCode, VelkFixture::RelatedProductCode(module.upgradeCode));
    for (const std::wstring& file : sibling.foundFiles)
        EXPECT_TRUE(PathExists(file)) << file;
    for (const auto& key : sibling.keys)
        EXPECT_TRUE(KeyExists(key.first, key.second)) << key.second;
    EXPECT_TRUE(
        VelkFixture::ValueExists(sibling.fileAssociation.first, sibling.fileAssociation.second, L"AppUserModelID"));

    for (const std::wstring& file : machine->DecoyFiles())
        EXPECT_TRUE(PathExists(file)) << file;
    for (const auto& key : machine->DecoyKeys())
        EXPECT_TRUE(KeyExists(key.first, key.second)) << key.second;
    // Compared byte for byte, CR LF included, so even a rewrite with the same text would show.
    EXPECT_EQ("precious\r\n", VelkFixture::ReadFileBytes(machine->PreciousFile()));
}

TEST_F(RemoveOnFixture, ASecondSearchFindsOnlyWhatWasLeft)
{
    // A fresh recorder keeps the shared recorder's lists as Remove left them.
    FinderRecorder again;
    RemovalTool::ProductFinderRef finder = again.Create(VelkPdf7);
    finder->Search();
    const FoundLists found(*finder);
    EXPECT_TRUE(found.products.empty());
    EXPECT_TRUE(found.registryEntries.empty());
    for (const std::wstring& file : found.files)
    {
        // Each file found again must be a reported failure, the unrelated Start-menu file or a
        // path ending in a backslash.
        EXPECT_TRUE(Reported(file) || file == machine->UnrelatedStartMenuFile() || file.back() == L'\\') << file;
    }
}

}  // namespace
